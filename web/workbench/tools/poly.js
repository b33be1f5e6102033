// SPDX-License-Identifier: MIT
// Polynomial -> vector: the truth vector of a polynomial in v1..vm, and its truth table (the
// vector of each term and their sum) up to m = 5, a grid above.
import {answer, element, escapeHtml, integer, labelled, numberInput} from '../dom.js';
import {gridHtml} from '../grid.js';
import {api, faultText, limits, started} from '../program.js';

function build(panel) {
  const m = numberInput(3, 0, 9, 'm');
  const text = element('input', {type: 'text', value: 'v1+v2v3', class: 'wide', spellcheck: 'false',
                                 autocomplete: 'off', name: 'polynomial'});
  const fault = element('p', {class: 'wb-fault', role: 'alert'});
  const out = element('div', {class: 'wb-out', 'aria-live': 'polite'});
  const go = element('button', {type: 'button', text: 'Izchisli'});
  const note = element('p', {class: 'wb-note'});
  const describe = (most) => {
    note.textContent = `Vektorat na istinnost na bulev polinom na v1..vm${most === undefined ? '' : ` (m do ${most})`}: ` +
        'termove, sabrani s "+", napr. v1v3+v2+1.';
  };
  describe();
  started.then(() => {
    describe(limits.polynomial_m[1]);
    [m.min, m.max] = limits.polynomial_m.map(String);
  });
  panel.append(note, element('div', {class: 'wb-row'}, labelled('m', m), labelled('Polinom', text), go), fault, out);
  const run = () => {
    if (!api) {
      started.then(run);
      return;
    }
    out.textContent = '';
    fault.textContent = '';
    const mm = integer(m);
    const [least, most] = limits.polynomial_m;
    if (!(mm >= least && mm <= most)) {
      fault.textContent = `m e ot ${least} do ${most}.`;
      return;
    }
    const result = JSON.parse(api.vector(mm, text.value));
    if (result.column !== undefined) {
      fault.textContent = `Polinomat ne se chete na myasto ${result.column}: ${faultText(result, {m: mm})}.`;
      return;
    }
    out.append(answer('Vektorat na polinoma', result.vector));
    out.append(element('p', {class: 'wb-note', text: `Polinom: ${result.polynomial}; ${1 << mm} pozitsii.`}));
    if (mm <= 5) {
      const names = Array.from({length: mm}, (_, i) => `v${i + 1}`);
      // The variables and the terms under headings of their own: a term v1 is not the column v1.
      let html = '<h3>Tablitsa na istinnost</h3><div class="wb-table-box"><table class="wb-table"><thead>' +
          (mm > 0 ? `<tr><th colspan="${mm}">promenlivi</th>` : '<tr>') +
          `<th colspan="${result.terms.length}">termove</th><th rowspan="2">sbor</th></tr><tr>` +
          names.map((n) => `<th>${n}</th>`).join('') +
          result.terms.map((t) => `<th class="term">${escapeHtml(t.term)}</th>`).join('') + '</tr></thead><tbody>';
      for (let j = 0; j < (1 << mm); ++j) {
        html += '<tr>' + names.map((_, i) => `<td>${(j >> (mm - 1 - i)) & 1}</td>`).join('') +
            result.terms.map((t) => `<td>${t.vector[j]}</td>`).join('') +
            `<td class="${result.vector[j] === '1' ? 'one' : ''}">${result.vector[j]}</td></tr>`;
      }
      out.insertAdjacentHTML('beforeend', html + '</tbody></table></div>');
    } else {
      out.insertAdjacentHTML('beforeend', gridHtml(result.vector, null, false, 'Vektorat kato mrezha'));
    }
  };
  // No answer stays beside inputs it is not of (nor is copied from there).
  const changed = () => {
    out.textContent = '';
    fault.textContent = '';
  };
  m.addEventListener('input', changed);
  text.addEventListener('input', changed);
  go.addEventListener('click', run);
  text.addEventListener('keydown', (event) => { if (event.key === 'Enter') { run(); } });
  return {first: run};
}

export default {id: 'poly', title: 'Polinom \u2192 vektor', build};
