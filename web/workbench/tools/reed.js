// SPDX-License-Identifier: MIT
// Reed decoding of RM(r,m): degree by degree, the votes of each monomial's check sums, the
// word after each degree, and a monomial's check sums shown on the word its degree voted on.
import {element} from '../dom.js';
import {bar, gridHtml, legendHtml} from '../grid.js';
import {api} from '../program.js';
import {state} from '../state.js';
import {buildDecoder} from './decoder.js';

function tie(trace) {
  const tied = [];
  for (const step of trace.degrees) {
    for (const v of step.votes) {
      if (v.tied) {
        tied.push(`${v.monomial} (stepen ${step.degree}, ${v.ones} sreshtu ${v.zeros})`);
      }
    }
  }
  if (trace.constant && trace.constant.tied) {
    tied.push(`svobodniya chlen (${trace.constant.ones} sreshtu ${trace.constant.zeros})`);
  }
  return `ravenstvo na glasovete pri ${tied.join(', ')}`;
}

// Reed: degree by degree, a row per monomial; the word each degree votes on is the received
// word for the highest and the word after the degree above for the others.
function steps(box, trace, received) {
  const m = trace.m;
  let html = '<h3>Stapkite na dekodiraneto na Rid</h3><p class="wb-note">Za vseki monom: proverochnite sumi, ' +
      'ravni na 1, sreshtu tezi, ravni na 0; mnozinstvoto reshava koefitsienta. Kliknete monom za negovite sumi.</p>';
  const grids = [];  // the word each degree voted on
  let before = received;
  trace.degrees.forEach((step, s) => {
    grids.push(before);
    const sums = 1 << (m - step.degree);
    html += `<details class="wb-degree" open data-step="${s}"><summary>Stepen ${step.degree}: ` +
        `${step.votes.length} monoma, po ${sums} proverochni sumi</summary>` +
        '<table class="wb-votes"><thead><tr><th>monom</th><th>glasove</th><th>1 / 0</th><th>reshenie</th></tr></thead><tbody>';
    step.votes.forEach((v, i) => {
      html += `<tr class="${v.tied ? 'tie' : ''}"><td><button type="button" class="mono" data-step="${s}" ` +
          `data-vote="${i}" data-monomial="${v.monomial}" aria-expanded="false">${v.monomial}</button></td>` +
          `<td class="bar">${bar([['ones', v.ones], ['zeros', v.zeros]])}</td>` +
          `<td>${v.ones} / ${v.zeros}</td><td>${v.tied ? 'ravenstvo' : v.decision}</td></tr>`;
    });
    html += '</tbody></table><div class="wb-sums-box"></div>';
    if (step.word_after) {
      html += `<p class="wb-note">Dumata sled stepenta (izvadeni monomite, reshili 1):</p>` +
          gridHtml(step.word_after, null, true, `Dumata sled stepen ${step.degree}`);
      before = step.word_after;
    }
    html += '</details>';
  });
  if (trace.constant) {
    const c = trace.constant;
    html += `<h4>Svobodniyat chlen</h4><p>${c.ones} edinitsi sreshtu ${c.zeros} nuli: ` +
        `${c.tied ? 'ravenstvo' : c.decision}</p>${bar([['ones', c.ones], ['zeros', c.zeros]])}`;
  }
  box.innerHTML = html;
  // The trace again with every check sum's positions and value, asked for at the first click
  // (for RM(3,10) it is a megabyte).
  let withSums = null;
  const sumsOf = (step, vote) => {
    if (!withSums) {
      state.lastCheckSumsText = api.trace(0, trace.r, m, received, 1);
      withSums = JSON.parse(state.lastCheckSumsText);
    }
    return withSums.degrees[step].votes[vote];
  };
  // A monomial's check sums, and their positions on the word its degree voted on. (The box
  // is drawn again for every word: one handler, the last word's.)
  box.onclick = (event) => {
    const button = event.target.closest('button.mono');
    if (!button) {
      return;
    }
    const degree = button.closest('details');
    const sumsBox = degree.querySelector('.wb-sums-box');
    const open = button.getAttribute('aria-expanded') === 'true';
    for (const b of box.querySelectorAll('button.mono[aria-expanded="true"]')) {
      b.setAttribute('aria-expanded', 'false');
    }
    for (const s of box.querySelectorAll('.wb-sums-box')) {
      s.textContent = '';
    }
    if (open) {
      return;
    }
    button.setAttribute('aria-expanded', 'true');
    const step = Number(button.dataset.step);
    const word = grids[step];
    const vote = sumsOf(step, Number(button.dataset.vote));
    const sums = vote.check_sums;
    const highlight = (positions) => {
      const set = new Map(positions.map((p) => [p, 'hl']));
      target.innerHTML = gridHtml(word, set, false, `Dumata, glasuvala na stepen ${trace.degrees[step].degree}`);
    };
    const list = element('div', {class: 'wb-sums', role: 'list',
                                 'aria-label': `Proverochnite sumi na ${button.dataset.monomial}`});
    sums.forEach((positions, i) => {
      const value = vote.check_sum_values[i];
      const item = element('button', {type: 'button', role: 'listitem', 'aria-pressed': String(i === 0),
                                      text: `${positions.join('+')} = ${value}`});
      item.addEventListener('click', () => {
        for (const b of list.children) {
          b.setAttribute('aria-pressed', String(b === item));
        }
        highlight(positions);
      });
      list.append(item);
    });
    const target = element('div');
    sumsBox.append(element('p', {class: 'wb-note', text: `${button.dataset.monomial}: ${sums.length} proverochni sumi ` +
                                                         '(pozitsiite, koito sabira vsyaka); pokazani na dumata, na koyato glasuva stepenta.'}),
                   list, target, element('div', {html: legendHtml([['hl', 'pozitsiite na izbranata suma']])}));
    highlight(sums[0] || []);
  };
}

export default {
  id: 'reed', title: 'Dekodirane na Rid',
  build: (panel) => buildDecoder(panel, {kind: 0, r: true, defaultM: 4, defaultR: 1, steps, tie}),
};
