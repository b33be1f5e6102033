// SPDX-License-Identifier: MIT
// RM(1,m) by the Hadamard transform: the spectrum of the received word, its largest and
// second value, a tie, and the word's nonlinearity.
import {legendHtml} from '../grid.js';
import {api} from '../program.js';
import {buildDecoder} from './decoder.js';

const tie = (trace) => `ravenstvo na nai-golemite stoynosti: ${trace.largest.value} pri ${trace.largest.place} ` +
    `i ${trace.second.value} pri ${trace.second.place}`;

// The spectrum as signed bars about a zero line, the scale on the left and u below; every bar
// of the largest magnitude is coloured as a peak (all of them in a tie), every bar of the
// second as the second. A bar's title and the line under the plot give u, its bits v1..vm
// and the value.
function steps(box, trace, received) {
  const m = trace.m;
  const walsh = JSON.parse(api.walsh(m, received));
  const largest = trace.largest ? Math.abs(trace.largest.value) : -1;
  const second = trace.second && Math.abs(trace.second.value) !== largest ? Math.abs(trace.second.value) : -1;
  const top = Math.max(1, ...walsh.spectrum.map(Math.abs));
  const n = walsh.spectrum.length;
  const bits = (u) => (m > 0 ? u.toString(2).padStart(m, '0') : '-');
  const bars = walsh.spectrum.map((v, u) => {
    const size = Math.abs(v);
    const cls = size === largest ? 'peak' : size === second ? 'second' : '';
    const height = (50 * size / top).toFixed(1);
    return `<span data-u="${u}" title="u = ${u} (v1..v${m}: ${bits(u)}): ${v}"><i class="${cls}${v < 0 ? ' below' : ''}" ` +
        `style="height:${height}%"></i></span>`;
  }).join('');
  const tiedBars = walsh.spectrum.filter((v) => Math.abs(v) === largest).length;
  let html = '<h3>Preobrazuvaneto na Adamar</h3><p class="wb-note">Stoynostta pri vsyaka lineyna funktsia u: ' +
      'sbor ot (-1)^(f(x)+u.x), nad nulata polozhitelnite, pod neya otritsatelnite. Nai-golyamata po modul dava ' +
      'nai-blizkata kodova duma (otritsatelna: s 1+).</p>' +
      '<div class="wb-spectrum-box"><div class="wb-axis-y" aria-hidden="true">' +
      `<span>+${top}</span><span>0</span><span>-${top}</span></div>` +
      `<div class="wb-spectrum" role="img" aria-label="Spektar s ${n} stoynosti, ot -${top} do +${top}">${bars}</div>` +
      `<div class="wb-axis-x" aria-hidden="true"><span>u = 0</span><span>u = ${n - 1}</span></div></div>` +
      '<p class="wb-note wb-spectrum-info" aria-live="off">Posochete stalb za negovata stoynost.</p>' +
      legendHtml([['fix" style="background:#1e8e3e', tiedBars > 1 ? `nai-golyamata (${tiedBars} ravni)` : 'nai-golyamata'],
                  ['left" style="background:#d9822b', 'vtorata']]);
  const line = (name, p) => p ? `<p>${name}: ${p.value} pri ${p.place} (nai-blizka funktsia ${p.function})</p>` :
                                `<p>${name}: nyama</p>`;
  html += line('Nai-golyamata', trace.largest) + line('Vtorata', trace.second) +
      (trace.tied ? '<p class="wb-verdict bad">Ravenstvo: nyama edinstvena nai-blizka kodova duma.</p>' : '') +
      `<p class="wb-note">Nelineynost na dumata: ${walsh.nonlinearity}; nai-blizka afinna funktsia ${walsh.nearest_affine}.</p>`;
  box.innerHTML = html;
  const info = box.querySelector('.wb-spectrum-info');
  const spectrum = box.querySelector('.wb-spectrum');
  const show = (event) => {
    const bar = event.target.closest('span[data-u]');
    if (bar) {
      info.textContent = bar.title;
    }
  };
  spectrum.addEventListener('pointermove', show);
  spectrum.addEventListener('pointerdown', show);
}

export default {
  id: 'hadamard', title: 'RM(1,m) s Adamar',
  build: (panel) => buildDecoder(panel, {kind: 2, fixedR: 1, defaultM: 4, steps, tie}),
};
