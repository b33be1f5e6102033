// SPDX-License-Identifier: MIT
// Second-type decoding of RM(2,m): the decided and undecided count of each level of the
// vote, and for a corrected position the votes of the pairs that hold it.
import {bar} from '../grid.js';
import {buildDecoder} from './decoder.js';

const tie = (trace) => `${trace.levels.positions.undecided} pozitsii ostanaha neresheni`;

function steps(box, trace) {
  const levels = [['two_flats', '2-ravnini'], ['pairs', 'dvoyki'], ['positions', 'pozitsii']];
  let html = '<h3>Stapkite na dekodiraneto ot vtori tip</h3><p class="wb-note">Broyat na reshenite 0, 1 i ' +
      'nereshenite na vsyako nivo. Kliknete popravena pozitsia za glasovete na dvoykite s neya.</p>' +
      '<div class="wb-table-box"><table class="wb-table"><thead><tr><th>nivo</th><th>resheni 0</th><th>resheni 1</th>' +
      '<th>neresheni</th><th>obshto</th></tr></thead><tbody>';
  for (const [key, name] of levels) {
    const l = trace.levels[key];
    html += `<tr><td>${name}</td><td>${l.zero}</td><td>${l.one}</td><td>${l.undecided}</td>` +
        `<td>${l.zero + l.one + l.undecided}</td></tr>`;
  }
  html += '</tbody></table></div><h4>Popraveni pozitsii</h4>';
  if (trace.corrected.length === 0) {
    html += '<p class="wb-note">Nyama.</p>';
  }
  html += '<div class="wb-row">' + trace.corrected.map((c, i) =>
      `<button type="button" class="quiet" data-i="${i}" aria-expanded="false">pozitsia ${c.position}</button>`).join('') +
      '</div><div class="wb-pairs"></div>';
  box.innerHTML = html;
  const pairs = box.querySelector('.wb-pairs');
  box.onclick = (event) => {
    const button = event.target.closest('button[data-i]');
    if (!button) {
      return;
    }
    for (const b of box.querySelectorAll('button[data-i]')) {
      b.setAttribute('aria-expanded', String(b === button));
    }
    const c = trace.corrected[Number(button.dataset.i)];
    pairs.innerHTML = `<p>Pozitsia ${c.position}: ot dvoykite s neya ${c.ones} reshiha 1, ${c.zeros} reshiha 0, ` +
        `${c.undecided} ostanaha neresheni.</p>` +
        bar([['ones', c.ones], ['zeros', c.zeros], ['undecided', c.undecided]]);
  };
}


export default {
  id: 'second', title: 'Dekodirane ot vtori tip',
  build: (panel) => buildDecoder(panel, {kind: 1, fixedR: 2, defaultM: 4, steps, tie}),
};
