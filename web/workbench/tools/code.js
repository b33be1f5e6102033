// SPDX-License-Identifier: MIT
// Kod: RM(r,m) as a course shows it. Its parameters and its dual's; the generator and
// parity-check matrices drawn as cells, each row named by its monomial (a row clicked shows
// its monomial's truth vector); a typed message encoded; the weight distribution as bars on a
// log scale with its method; a minimum-weight codeword as its flat on the grid of positions;
// and the (u | u+v) tree of a word. Every answer is the JSON of rmcodes-lab's matrix, encode,
// weights, flats and split for the same request.
import {answer, element, escapeHtml, integer, labelled, numberInput, readBits} from '../dom.js';
import {gridHtml} from '../grid.js';
import {api, faultText, started} from '../program.js';

// A matrix as a canvas: a row of cells per monomial, its name on the left while rows are tall
// enough to hold it; a click on a row calls pick(row index).
function drawMatrix(canvas, matrix, pick) {
  const rows = matrix.rows;
  const n = matrix.n;
  const cell = Math.max(1, Math.min(16, Math.floor(720 / n)));
  const rowHeight = rows.length <= 80 ? Math.max(cell, 12) : Math.max(2, cell);
  const label = rowHeight >= 10 ? 8 * Math.max(1, ...rows.map((row) => row.monomial.length)) + 8 : 0;
  const scale = window.devicePixelRatio || 1;
  canvas.width = Math.round((label + n * cell) * scale);
  canvas.height = Math.max(1, Math.round(rows.length * rowHeight * scale));
  canvas.style.width = `${label + n * cell}px`;
  const g = canvas.getContext('2d');
  g.scale(scale, scale);
  const night = window.matchMedia('(prefers-color-scheme: dark)').matches;
  g.font = '11px monospace';
  g.textBaseline = 'middle';
  rows.forEach((row, i) => {
    if (label) {
      g.fillStyle = night ? '#ddd' : '#333';
      g.fillText(row.monomial, 2, i * rowHeight + rowHeight / 2);
    }
    for (let j = 0; j < n; ++j) {
      g.fillStyle = row.bits[j] === '1' ? (night ? '#c9d6e6' : '#3a4a5c') : (night ? '#3a3d41' : '#e6e6df');
      g.fillRect(label + j * cell, i * rowHeight + (rowHeight > 3 ? 0.5 : 0), Math.max(1, cell - (cell > 3 ? 1 : 0)),
                 Math.max(1, rowHeight - (rowHeight > 3 ? 1 : 0)));
    }
  });
  canvas.onclick = (event) => {
    const box = canvas.getBoundingClientRect();
    const i = Math.floor((event.clientY - box.top) / rowHeight);
    if (i >= 0 && i < rows.length) {
      pick(i);
    }
  };
}

// Bars of log10(A_w) for the nonzero counts; the exact counts are in the table beside.
function drawWeights(canvas, weights, n) {
  const width = Math.min(900, Math.max(300, 4 * (n + 1)));
  const height = 220;
  const scale = window.devicePixelRatio || 1;
  canvas.width = width * scale;
  canvas.height = height * scale;
  canvas.style.width = `${width}px`;
  const g = canvas.getContext('2d');
  g.scale(scale, scale);
  const logs = weights.map((w) => ({weight: w.weight, log: Math.log10(Number(w.count))}));
  const top = Math.max(1, ...logs.map((l) => l.log));
  const bar = Math.max(1, (width - 40) / (n + 1));
  g.fillStyle = '#1f5fa8';
  for (const {weight, log} of logs) {
    const h = Math.max(1, (height - 30) * (log + 0.3) / (top + 0.3));
    g.fillRect(40 + weight * bar, height - 20 - h, Math.max(1, bar - 1), h);
  }
  g.fillStyle = window.matchMedia('(prefers-color-scheme: dark)').matches ? '#ddd' : '#333';
  g.font = '11px sans-serif';
  g.fillText(`10^${Math.round(top)}`, 2, 12);
  g.fillText('1', 2, height - 22);
  g.fillText('0', 40, height - 6);
  g.fillText(String(n), width - 24, height - 6);
}

function treeHtml(node, role) {
  const leaf = !node.u;
  const verdict = leaf ? (node.in_code ? '' : ' <strong>(ne e v koda)</strong>') : '';
  return `<li><span class="wb-formula">${role}${escapeHtml(node.code)}: ${node.word}</span>${verdict}` +
      (leaf ? '' : `<ul>${treeHtml(node.u, 'u = ')}${treeHtml(node.v, 'v = ')}</ul>`) + '</li>';
}

function build(panel) {
  const r = numberInput(1, 0, 10, 'r');
  const m = numberInput(3, 0, 10, 'm');
  const fault = element('p', {class: 'wb-fault', role: 'alert'});
  const paramsOut = element('div', {class: 'wb-out', 'aria-live': 'polite'});
  const generatorCanvas = element('canvas', {class: 'wb-matrix', role: 'img', 'aria-label': 'porazhdashta matritsa'});
  const parityCanvas = element('canvas', {class: 'wb-matrix', role: 'img', 'aria-label': 'proverochna matritsa'});
  const rowOut = element('div', {class: 'wb-out', 'aria-live': 'polite'});
  const message = element('input', {type: 'text', class: 'wide', name: 'message', value: '0011'});
  const polynomial = element('input', {type: 'checkbox', name: 'polynomial'});
  const encodeOut = element('div', {class: 'wb-out', 'aria-live': 'polite'});
  const weightsOut = element('div', {class: 'wb-out', 'aria-live': 'polite'});
  const weightsCanvas = element('canvas', {class: 'wb-weights', role: 'img', 'aria-label': 'razpredelenie na teglata'});
  const flatIndex = numberInput(0, 0, 1000000000, 'flat');
  const flatOut = element('div', {class: 'wb-out', 'aria-live': 'polite'});
  const splitOut = element('div', {class: 'wb-out', 'aria-live': 'polite'});
  const handle = {matrices: null, encoded: null, weights: null, flat: null, split: null};

  const code = () => {
    const rr = integer(r);
    const mm = integer(m);
    if (!(mm >= 0 && mm <= 10 && rr >= 0 && rr <= mm)) {
      fault.textContent = 'Kodat RM(r,m) e za 0 <= r <= m <= 10.';
      return null;
    }
    fault.textContent = '';
    return {rr, mm};
  };
  const showMatrices = () => {
    const c = code();
    if (!c) {
      return;
    }
    const matrices = JSON.parse(api.codeMatrices(c.rr, c.mm));
    handle.matrices = matrices;
    const g = matrices.generator;
    const h = matrices.parity;
    paramsOut.innerHTML = `<h3>${g.code}</h3><p class="wb-formula">n = ${g.n}, k = ${g.k}, d = ${g.d}, t = ${g.t}</p>` +
        (g.dual ? `<p class="wb-formula">Dualniyat kod ${g.dual}: n = ${g.n}, k = ${g.n - g.k}, ` +
                  `d = ${2 ** (c.rr + 1)}</p>` : '<p class="wb-note">Dualniyat kod na RM(m,m) e samo nulevata duma.</p>') +
        `<p class="wb-note">Informatsionni pozitsii (teglo >= m - r = ${c.mm - c.rr}): ${g.information_positions.join(' ')}</p>` +
        '<h4>Porazhdashta matritsa (red: monom; stalb: pozitsia, v1 nai-starshiyat bit)</h4>';
    const pick = (matrix, name) => (i) => {
      const row = matrix.rows[i];
      rowOut.innerHTML = `<p>${name}, red ${i + 1}: monomat <span class="wb-formula">${escapeHtml(row.monomial)}</span> ` +
          'i negoviyat vektor na istinnost:</p>' + gridHtml(row.bits, null, false, `vektor na ${row.monomial}`);
      handle.row = {matrix: name, index: i, monomial: row.monomial, bits: row.bits};
    };
    drawMatrix(generatorCanvas, {n: g.n, rows: g.rows}, pick(g, 'porazhdashta'));
    drawMatrix(parityCanvas, {n: g.n, rows: h.rows}, pick(h, 'proverochna'));
    rowOut.textContent = '';
  };
  const encode = () => {
    const c = code();
    if (!c) {
      return;
    }
    const result = JSON.parse(api.encode(c.rr, c.mm, polynomial.checked ? 1 : 0, message.value));
    handle.encoded = result;
    if (result.fault) {
      const words = faultText(result, {m: c.mm, r: c.rr});
      encodeOut.innerHTML = `<p class="wb-fault">${escapeHtml(words)} (znak ${result.column})</p>`;
      return;
    }
    encodeOut.textContent = '';
    encodeOut.append(answer('Saobshtenie', result.message), answer('Kodova duma', result.word, 'wb-bits'));
    encodeOut.insertAdjacentHTML('beforeend', gridHtml(result.word, null, false, 'kodovata duma'));
    split(result.word);
  };
  const weights = () => {
    const c = code();
    if (!c) {
      return;
    }
    const result = JSON.parse(api.weights(c.rr, c.mm));
    handle.weights = result;
    if (!result.reached) {
      weightsOut.innerHTML = `<p>Razpredelenieto na teglata na ${result.code} ne e dostapno tuk (${escapeHtml(result.reason)}).</p>` +
          `<p class="wb-formula">A_${result.d} = ${result.minimum_weight_count} (kodovite dumi s minimalno teglo)</p>`;
      weightsCanvas.hidden = true;
      return;
    }
    weightsCanvas.hidden = false;
    drawWeights(weightsCanvas, result.weights, result.n);
    weightsOut.innerHTML = `<p class="wb-note">Metod: ${result.method} (${result.seconds} s); stalbovete sa log10 A_w.</p>` +
        '<div class="wb-table-box"><table class="wb-table"><thead><tr><th>teglo w</th><th>A_w</th></tr></thead><tbody>' +
        result.weights.map((w) => `<tr><td>${w.weight}</td><td>${w.count}</td></tr>`).join('') + '</tbody></table></div>';
  };
  const flat = () => {
    const c = code();
    if (!c) {
      return;
    }
    const result = JSON.parse(api.flat(c.rr, c.mm, Math.max(0, integer(flatIndex) || 0)));
    handle.flat = result;
    const marks = new Map();
    [...result.flat.word].forEach((bit, p) => bit === '1' && marks.set(p, 'hl'));
    flatOut.innerHTML = `<p>Duma ${result.index + 1} ot ${result.count} s teglo d: ploskostta ` +
        `<span class="wb-formula">${result.flat.base} + &lt;${result.flat.directions.join(', ') || '-'}&gt;</span> ` +
        '(tochkite kato v1..vm).</p>' + gridHtml(result.flat.word, marks, false, 'ploskostta');
  };
  const split = (word) => {
    const c = code();
    if (!c) {
      return;
    }
    const result = JSON.parse(api.split(c.rr, c.mm, word));
    handle.split = result;
    splitOut.innerHTML = `<h4>(u | u+v) darvoto na dumata</h4><ul class="wb-tree">${treeHtml(result.tree, '')}</ul>` +
        `<p>${result.codeword ? 'Kodova duma' : 'Ne e kodova duma'} na ${result.code}.</p>`;
  };
  const whenStarted = (f) => () => (api ? f() : started.then(f));
  const all = () => {
    showMatrices();
    weights();
    flat();
    encode();
  };
  const splitTyped = element('input', {type: 'text', class: 'wide', name: 'word', value: ''});
  panel.append(
      element('div', {class: 'wb-row'}, labelled('r', r), labelled('m', m),
              element('button', {type: 'button', text: 'Pokazhi koda', onclick: whenStarted(all)})),
      fault, paramsOut, generatorCanvas, element('h4', {text: 'Proverochna matritsa (porazhdashta na dualniya kod)'}),
      parityCanvas, rowOut,
      element('h3', {text: 'Kodirane'}),
      element('div', {class: 'wb-row'}, labelled('Saobshtenie (k bita ili polinom)', message),
              element('label', {class: 'check'}, polynomial, 'polinom'),
              element('button', {type: 'button', text: 'Kodirai', onclick: whenStarted(encode)})),
      encodeOut,
      element('div', {class: 'wb-row'}, labelled('Duma za razdelyane', splitTyped),
              element('button', {type: 'button', text: 'Razdeli (u | u+v)', onclick: whenStarted(() => {
                const c = code();
                const read = readBits(splitTyped.value, c ? 2 ** c.mm : 0);
                if (!c || read.fault || read.bits.length !== 2 ** c.mm) {
                  splitOut.innerHTML = `<p class="wb-fault">${escapeHtml(read.fault || `Dumata tryabva da ima ${c ? 2 ** c.mm : '2^m'} bita.`)}</p>`;
                  return;
                }
                split(read.bits);
              })})),
      splitOut,
      element('h3', {text: 'Razpredelenie na teglata'}), weightsCanvas, weightsOut,
      element('h3', {text: 'Kodovi dumi s minimalno teglo: (m-r)-ploskosti'}),
      element('div', {class: 'wb-row'}, labelled('nomer (ot 0)', flatIndex),
              element('button', {type: 'button', text: 'Pokazhi ploskost', onclick: whenStarted(flat)})),
      flatOut);
  handle.first = all;
  return handle;
}

export default {id: 'code', title: 'Kod', build};
