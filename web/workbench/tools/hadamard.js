// SPDX-License-Identifier: MIT
// RM(1,m) by the Hadamard transform: the spectrum of the received word, its largest and
// second value, a tie, and the word's nonlinearity.
import {legendHtml} from '../grid.js';
import {api} from '../program.js';
import {buildDecoder} from './decoder.js';

const tie = (trace) => `ravenstvo na nai-golemite stoynosti: ${trace.largest.value} pri ${trace.largest.place} ` +
    `i ${trace.second.value} pri ${trace.second.place}`;

// The place of a peak from its text ("v1+v3", "0"): bit m - i set for vi.
function placeIndex(m, text) {
  let place = 0;
  for (const match of String(text).matchAll(/v(\d+)/g)) {
    place |= 1 << (m - Number(match[1]));
  }
  return place;
}

function steps(box, trace, received) {
  const m = trace.m;
  const walsh = JSON.parse(api.walsh(m, received));
  const largest = trace.largest ? placeIndex(m, trace.largest.place) : -1;
  const second = trace.second ? placeIndex(m, trace.second.place) : -1;
  const top = Math.max(1, ...walsh.spectrum.map(Math.abs));
  let html = '<h3>Preobrazuvaneto na Adamar</h3><p class="wb-note">Stoynostta pri vsyaka lineyna funktsia u ' +
      '(po modul): sbor ot (-1)^(f(x)+u.x). Nai-golyamata dava nai-blizkata kodova duma.</p>' +
      `<div class="wb-spectrum" role="img" aria-label="Spektar s ${walsh.spectrum.length} stoynosti">` +
      walsh.spectrum.map((v, u) => `<span class="${u === largest ? 'peak' : u === second ? 'second' : ''}" ` +
          `style="height:${(100 * Math.abs(v) / top).toFixed(1)}%" title="${u}: ${v}"></span>`).join('') + '</div>' +
      legendHtml([['fix" style="background:#1e8e3e', 'nai-golyamata'], ['left" style="background:#d9822b', 'vtorata']]);
  const line = (name, p) => p ? `<p>${name}: ${p.value} pri ${p.place} (nai-blizka funktsia ${p.function})</p>` :
                                `<p>${name}: nyama</p>`;
  html += line('Nai-golyamata', trace.largest) + line('Vtorata', trace.second) +
      (trace.tied ? '<p class="wb-verdict bad">Ravenstvo: nyama edinstvena nai-blizka kodova duma.</p>' : '') +
      `<p class="wb-note">Nelineynost na dumata: ${walsh.nonlinearity}; nai-blizka afinna funktsia ${walsh.nearest_affine}.</p>`;
  box.innerHTML = html;
}

export default {
  id: 'hadamard', title: 'RM(1,m) s Adamar',
  build: (panel) => buildDecoder(panel, {kind: 2, m: [1, 10], fixedR: 1, defaultM: 4, steps, tie}),
};
