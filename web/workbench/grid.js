// SPDX-License-Identifier: MIT
// The pictures of a word: the grid of its cells with their marks, the legend of the marks,
// and a bar of votes.
import {escapeHtml} from './dom.js';

// A canvas of cells, 16 to a row up to 256 positions and 32 above, each row led by the
// position of its first cell (positions count from 0); marks: position -> one of fix, err,
// left, added, hl. The pointer over a cell tells its position, its bits v1..vm and its value.
// The canvas is drawn once it is in the page (a microtask after the text that holds it); its
// marks stay on it (wbMarks) for the tests.
const pendingGrids = new Map();
let gridCount = 0;
const dark = window.matchMedia('(prefers-color-scheme: dark)');

export function gridHtml(bits, marks = null, small = false, label = '', cls = '') {
  const id = ++gridCount;
  if (pendingGrids.size === 0) {
    queueMicrotask(paintGrids);
  }
  pendingGrids.set(String(id), {bits, marks: marks || new Map(), small});
  return `<canvas class="wb-grid${small ? ' small' : ''}${cls ? ' ' + cls : ''}" data-grid="${id}" ` +
      `role="img" aria-label="${escapeHtml(label)}"></canvas>`;
}

function paintGrids() {
  for (const canvas of document.querySelectorAll('canvas[data-grid]')) {
    const grid = pendingGrids.get(canvas.dataset.grid);
    if (grid) {
      drawGrid(canvas, grid);
    }
  }
  pendingGrids.clear();
}

const kMarkColours = {fix: '#1e8e3e', err: '#d9822b', left: '#8e24aa', added: '#c5221f', hl: '#1f5fa8'};

function drawGrid(canvas, {bits, marks, small}) {
  const n = bits.length;
  const columns = n > 256 ? 32 : Math.min(16, n);
  const rows = Math.ceil(n / columns);
  const cell = small ? (columns > 16 ? 8 : 9) : (columns > 16 ? 14 : 20);
  const fontSize = Math.round(cell * 0.62);
  // The gutter holds the widest row start; a single row needs none.
  const gutter = rows > 1 ? Math.ceil(String((rows - 1) * columns).length * fontSize * 0.62) + 5 : 0;
  const width = gutter + columns * cell;
  const scale = window.devicePixelRatio || 1;
  canvas.width = Math.round(width * scale);
  canvas.height = Math.round(rows * cell * scale);
  canvas.style.width = `${width}px`;
  canvas.wbMarks = marks;
  canvas.wbLayout = {bits, gutter, cell, columns, width};
  const g = canvas.getContext('2d');
  g.scale(scale, scale);
  const night = dark.matches;
  g.font = `${fontSize}px monospace`;
  g.textBaseline = 'middle';
  g.textAlign = 'right';
  g.fillStyle = night ? '#b4b4ac' : '#555';
  for (let row = 0; gutter > 0 && row < rows; ++row) {
    g.fillText(String(row * columns), gutter - 4, row * cell + cell / 2 + 0.5);
  }
  g.textAlign = 'center';
  for (let p = 0; p < n; ++p) {
    const x = gutter + (p % columns) * cell;
    const y = Math.floor(p / columns) * cell;
    const one = bits[p] === '1';
    const mark = marks.get(p);
    g.fillStyle = mark === 'added' ? '#f6c7c4' : one ? (night ? '#c9d6e6' : '#3a4a5c') : (night ? '#3a3d41' : '#e6e6df');
    g.fillRect(x + 0.5, y + 0.5, cell - 1, cell - 1);
    if (!small) {
      g.fillStyle = mark === 'added' ? '#600' : one === !night ? '#fff' : (night ? '#ddd' : '#333');
      g.fillText(bits[p], x + cell / 2, y + cell / 2 + 0.5);
    }
    if (mark) {
      g.strokeStyle = kMarkColours[mark];
      g.lineWidth = mark === 'hl' ? 3 : 2;
      g.setLineDash(mark === 'err' ? [3, 2] : []);
      g.strokeRect(x + 1.5, y + 1.5, cell - 3, cell - 3);
    }
  }
}

// The cell under the pointer, told in a tip beside it: one listener for every grid.
const tip = document.createElement('div');
tip.className = 'wb-tip';
tip.hidden = true;
document.body.append(tip);
function cellAt(canvas, event) {
  const layout = canvas.wbLayout;
  if (!layout) {
    return -1;
  }
  const box = canvas.getBoundingClientRect();
  const zoom = layout.width / box.width;  // a grid wider than its box is shown smaller
  const x = (event.clientX - box.left) * zoom - layout.gutter;
  const y = (event.clientY - box.top) * zoom;
  const column = Math.floor(x / layout.cell);
  const p = Math.floor(y / layout.cell) * layout.columns + column;
  return x < 0 || column >= layout.columns || p < 0 || p >= layout.bits.length ? -1 : p;
}
export function cellText(bits, p) {
  const m = Math.log2(bits.length);
  return `pozitsia ${p}` + (m > 0 ? ` (v1..v${m} = ${p.toString(2).padStart(m, '0')})` : '') + `: ${bits[p]}`;
}
function pointTo(event) {
  const canvas = event.target.closest?.('canvas.wb-grid');
  const p = canvas ? cellAt(canvas, event) : -1;
  if (p < 0) {
    tip.hidden = true;
    return;
  }
  tip.textContent = cellText(canvas.wbLayout.bits, p);
  tip.hidden = false;
  tip.style.left = `${Math.min(event.clientX + 12, innerWidth - tip.offsetWidth - 4)}px`;
  tip.style.top = `${event.clientY + 16}px`;
}
document.addEventListener('pointermove', pointTo);
document.addEventListener('pointerdown', pointTo);
document.addEventListener('scroll', () => { tip.hidden = true; }, true);

export const legendHtml = (items) => '<ul class="wb-legend">' +
    items.map(([cls, text]) => `<li><i class="${cls}"></i>${text}</li>`).join('') + '</ul>';

// The marks of the received and the decoded word: corrected positions, and when the sent
// codeword is known the errors of the channel, those left and those the decoder added.
export function wordMarks(received, decoded, sent) {
  const onReceived = new Map();
  const onDecoded = new Map();
  for (let p = 0; p < received.length; ++p) {
    if (sent && received[p] !== sent[p]) {
      onReceived.set(p, 'err');
    }
    if (!decoded) {
      continue;
    }
    if (sent && decoded[p] !== sent[p]) {
      onDecoded.set(p, received[p] !== sent[p] ? 'left' : 'added');
    } else if (decoded[p] !== received[p]) {
      onDecoded.set(p, 'fix');
    }
  }
  return {onReceived, onDecoded};
}

// Votes as one bar: parts [class, count], each its share of the width.
export function bar(parts) {
  const total = parts.reduce((s, [, v]) => s + v, 0) || 1;
  return '<div class="wb-bar" aria-hidden="true">' +
      parts.map(([cls, v]) => `<span class="${cls}" style="width:${(100 * v / total).toFixed(2)}%"></span>`).join('') +
      '</div>';
}
