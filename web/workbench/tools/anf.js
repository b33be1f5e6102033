// SPDX-License-Identifier: MIT
// Vector -> polynomial: the polynomial (algebraic normal form) of a vector of 2^m bits, and
// the stages of the Moebius transform that lead to its coefficients, up to m = 5.
import {answer, element, escapeHtml, labelled, readBits} from '../dom.js';
import {api, limits, started} from '../program.js';

function build(panel) {
  const text = element('textarea', {class: 'wb-text', spellcheck: 'false', rows: '2', name: 'vector'});
  text.value = '01101001';
  const count = element('p', {class: 'wb-count', 'aria-live': 'polite'});
  const fault = element('p', {class: 'wb-fault', role: 'alert'});
  const out = element('div', {class: 'wb-out', 'aria-live': 'polite'});
  const go = element('button', {type: 'button', text: 'Izchisli'});
  const note = element('p', {class: 'wb-note', text: 'Polinomat (algebrichnata normalna forma) na vektor ot 2^m bita.'});
  panel.append(note, labelled('Vektor', text), count, fault, element('div', {class: 'wb-row'}, go), out);
  started.then(() => {
    note.textContent = `Polinomat (algebrichnata normalna forma) na vektor ot 2^m bita, m do ${limits.vector_m[1]}.`;
  });
  const check = () => {
    const most = limits ? 1 << limits.vector_m[1] : Infinity;
    const read = readBits(text.value, most);
    const power = read.bits.length > 0 && (read.bits.length & (read.bits.length - 1)) === 0;
    count.textContent = `${read.bits.length} bita` + (power ? ` (m = ${Math.log2(read.bits.length)})` : '');
    fault.textContent = read.fault || (read.bits.length > 0 && !power
        ? `Dalzhinata tryabva da e stepen na 2: 1, 2, 4, ..., ${most}.` : '');
    return read.fault || !power ? null : read.bits;
  };
  const run = () => {
    if (!api) {
      started.then(run);
      return;
    }
    out.textContent = '';
    const bits = check();
    if (!bits) {
      return;
    }
    const result = JSON.parse(api.polynomial(bits));
    out.append(answer('Polinomat', result.polynomial));
    const mm = result.m;
    if (mm <= 5) {
      let html = '<h3>Etapite na preobrazuvaneto na Myobius</h3><p class="wb-note">Na etap i vseki red s vi ' +
          'pribavya (po modul 2) reda bez vi; posledniyat stalb sa koefitsientite.</p>' +
          '<div class="wb-table-box"><table class="wb-table"><thead><tr><th>pozitsia</th><th>monom</th><th>vektor</th>' +
          result.stages.map((_, i) => `<th>etap ${i + 1} (v${i + 1})</th>`).join('') + '</tr></thead><tbody>';
      for (let j = 0; j < (1 << mm); ++j) {
        const on = result.coefficients[j] === '1';
        html += `<tr class="${on ? 'on' : ''}"><td>${j.toString(2).padStart(mm, '0') || '-'}</td>` +
            `<td>${escapeHtml(result.terms[j])}</td><td>${result.vector[j]}</td>` +
            result.stages.map((s) => `<td>${s[j]}</td>`).join('') + '</tr>';
      }
      out.insertAdjacentHTML('beforeend', html + '</tbody></table></div>');
    }
  };
  text.addEventListener('input', () => {
    out.textContent = '';  // no answer stays beside a vector it is not of
    check();
  });
  go.addEventListener('click', run);
  check();
  return {first: run};
}

export default {id: 'anf', title: 'Vektor \u2192 polinom', build};
