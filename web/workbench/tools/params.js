// SPDX-License-Identifier: MIT
// Parameters: n, k, d and t of RM(0,m) .. RM(m,m) with their formulas, and the search for
// the first codes that correct t errors.
import {element, escapeHtml, integer, labelled, numberInput} from '../dom.js';
import {api, limits, started} from '../program.js';

function build(panel) {
  const m = numberInput(4, 0, 30, 'm');
  started.then(() => { [m.min, m.max] = limits.params_m.map(String); });
  const t = numberInput(2, 0, 1000000, 't');
  const listOut = element('div', {class: 'wb-out', 'aria-live': 'polite'});
  const searchOut = element('div', {class: 'wb-out', 'aria-live': 'polite'});
  const fault = element('p', {class: 'wb-fault', role: 'alert'});
  const list = () => {
    if (!api) {
      started.then(list);
      return;
    }
    listOut.textContent = '';
    fault.textContent = '';
    const mm = integer(m);
    const [least, most] = limits.params_m;
    if (!(mm >= least && mm <= most)) {
      fault.textContent = `m e ot ${least} do ${most}.`;
      return;
    }
    const result = JSON.parse(api.params(mm));
    let html = `<h3>Kodovete RM(r,${mm})</h3>`;
    for (const c of result.codes) {
      const binomials = c.binomials.map((_, i) => `C(${mm},${i})`).join(' + ');
      html += `<h4>RM(${c.r},${mm})</h4>` +
          `<p class="wb-formula">n = 2^${mm} = ${c.n}</p>` +
          `<p class="wb-formula">k = ${binomials} = ${c.binomials.join(' + ')} = ${c.k}</p>` +
          `<p class="wb-formula">d = 2^(${mm}-${c.r}) = ${c.d}</p>` +
          `<p class="wb-formula">t = &lfloor;(d-1)/2&rfloor; = &lfloor;${c.d - 1}/2&rfloor; = ${c.t}</p>` +
          `<p class="wb-note">${escapeHtml(c.line)}</p>`;
    }
    listOut.innerHTML = html;
  };
  const search = () => {
    if (!api) {
      started.then(search);
      return;
    }
    searchOut.textContent = '';
    const tt = integer(t);
    if (!(tt >= 0)) {
      fault.textContent = 't e tsyalo chislo, 0 ili poveche.';
      return;
    }
    const result = JSON.parse(api.search(tt));
    searchOut.innerHTML = `<h3>Parvite kodove, koito popravyat pone ${tt} greshki</h3>` +
        '<div class="wb-table-box"><table class="wb-table"><thead><tr><th>r</th><th>m</th><th>n</th><th>k</th>' +
        '<th>d</th><th>t</th></tr></thead><tbody>' +
        result.codes.map((c) => `<tr><td>${c.r}</td><td>${c.m}</td><td>${c.n}</td><td>${c.k}</td><td>${c.d}</td>` +
                                `<td>${c.t}</td></tr>`).join('') + '</tbody></table></div>' +
        (result.codes.length === 0 ? `<p class="wb-note">Nyama takiva kodove s m do ${limits.params_m[1]}.</p>` : '');
  };
  panel.append(element('div', {class: 'wb-row'}, labelled('m', m),
                       element('button', {type: 'button', text: 'Parametri na RM(r,m)', onclick: list})),
               element('div', {class: 'wb-row'}, labelled('t (greshki)', t),
                       element('button', {type: 'button', text: 'Tarsi kodove', onclick: search})),
               fault, listOut, searchOut);
  return {first: () => { list(); search(); }};
}

export default {id: 'params', title: 'Parametri', build};
