// SPDX-License-Identifier: MIT
// The simulation: random codewords through a channel, every chosen decoder on the same words,
// in a worker (the workbench's program with worker.js) that sends each point's CSV
// rows as rmcodes-lab simulate writes them for the same arguments and seed.
import {element, integer, labelled, numberInput} from '../dom.js';
import {drawRun} from '../plot.js';
import {api, codesText, faultText, limits, programText, started} from '../program.js';
import {state} from '../state.js';

const workerText = document.getElementById('workbench-worker').textContent;

function build(panel) {
  const r = numberInput(2, 0, 10, 'r');
  const m = numberInput(5, 1, 10, 'm');
  // The fields take what some decoder decodes; each one chosen is asked at Start.
  started.then(() => {
    const codes = limits.decoders;
    m.min = String(Math.min(...codes.map((c) => c.m[0])));
    m.max = String(Math.max(...codes.map((c) => c.m[1])));
    r.max = String(Math.max(...codes.map((c) => c.r[1])));
  });
  // The page's decoders by their number in the program (bit 2^number of the job's mask); the
  // soft ones take the LLRs of the same noise on AWGN.
  const checks = [['Rid', 1, true], ['vtori tip', 2, true], ['Adamar', 4, false], ['meko Rid', 8, false],
                  ['rekursiven', 16, false], ['list:8', 32, false], ['list:32', 64, false],
                  ['ML', 128, false], ['ensemble:8/list:4', 256, false]].map(([name, bit, on]) => {
    const box = element('input', {type: 'checkbox', value: String(bit)});
    box.checked = on;
    return [name, bit, box];
  });
  const channel = element('select', {name: 'channel'},
                          element('option', {value: '0', text: 'BSC (p)'}),
                          element('option', {value: '1', text: 'AWGN (Eb/N0, dB)'}));
  const points = element('input', {type: 'text', value: '0.01:0.01:0.08', class: 'wide', spellcheck: 'false'});
  const words = element('input', {type: 'number', value: '2000', min: '1', step: '1', name: 'words'});
  words.style.width = '7em';
  const target = element('input', {type: 'number', value: '0', min: '0', step: '1', name: 'target'});
  const seed = element('input', {type: 'number', value: '1', min: '0', step: '1', name: 'seed'});
  seed.style.width = '7em';
  const start = element('button', {type: 'button', text: 'Start'});
  const stop = element('button', {type: 'button', class: 'quiet', text: 'Spri', disabled: ''});
  const progress = element('progress', {max: '1', value: '0', 'aria-label': 'Napredak na simulatsiata'});
  const status = element('p', {class: 'wb-note', role: 'status'});
  const fault = element('p', {class: 'wb-fault', role: 'alert'});
  const plot = element('div', {class: 'wb-plot'});
  const sameNote = element('p', {class: 'wb-note'});
  const download = element('a', {class: 'wb-download', download: 'simulatsia.csv', hidden: ''});
  download.textContent = 'Svali CSV';
  const table = element('div', {class: 'wb-table-box'});
  channel.addEventListener('change', () => {
    points.value = channel.value === '0' ? '0.01:0.01:0.08' : '0:1:6';
  });
  panel.append(
      element('p', {class: 'wb-note', text: 'Sluchaini kodovi dumi prez kanala; vseki izbran dekoder dekodira ' +
                                            'sashtite dumi. Sashtoto zarno dava sashtite broeve kato rmcodes-lab simulate.'}),
      element('div', {class: 'wb-row'}, labelled('r', r), labelled('m', m),
              ...checks.map(([name, , box]) => element('label', {class: 'check'}, box, name))),
      element('div', {class: 'wb-row'}, labelled('Kanal', channel),
              labelled('Tochki (spisak ili nachalo:stapka:krai)', points)),
      element('div', {class: 'wb-row'}, labelled('Dumi na tochka', words), labelled('Tsel greshki (0: nyama)', target),
              labelled('Zarno', seed)),
      element('div', {class: 'wb-row'}, start, stop), progress, status, fault, plot, sameNote, download, table);

  let worker = null;
  let job = null;
  let rows = [];
  let header = '';

  function csvText() {
    return header + '\n' + rows.map((row) => row.join(',') + '\n').join('');
  }
  function draw() {
    // The union bound of the code, where the page reaches its weight distribution, drawn beside
    // the simulated curves; the CSV keeps the simulated rows alone.
    drawRun({plot, sameNote, table}, job, header, rows.concat(job.bound));
    state.bound = job.bound.map((row) => row.join(',')).join('\n');
    state.csv = csvText();
    if (download.href) {
      URL.revokeObjectURL(download.href);
    }
    download.href = URL.createObjectURL(new Blob([state.csv], {type: 'text/csv'}));
    download.hidden = false;
  }
  function clear() {
    plot.wbChart?.destroy();
    plot.wbChart = null;
    plot.textContent = '';
    sameNote.textContent = '';
    table.textContent = '';
    state.csv = '';
    if (download.href) {
      URL.revokeObjectURL(download.href);
      download.removeAttribute('href');
    }
    download.hidden = true;
  }
  function finish(text) {
    status.textContent = text;
    start.disabled = false;
    stop.disabled = true;
    state.simulating = false;
  }

  start.addEventListener('click', () => {
    if (!api) {
      return;
    }
    fault.textContent = '';
    const rr = integer(r);
    const mm = integer(m);
    const decoders = checks.filter(([, , box]) => box.checked);
    if (!Number.isInteger(mm) || !Number.isInteger(rr)) {
      fault.textContent = 'Zadayte r i m.';
      return;
    }
    if (decoders.length === 0) {
      fault.textContent = 'Izberete pone edin dekoder.';
      return;
    }
    if (decoders.length > 6) {
      fault.textContent = 'Izberete nai-mnogo 6 dekodera.';
      return;
    }
    for (const [name, bit] of decoders) {
      const kind = Math.log2(bit);
      if (api.decoderFault(kind, rr, mm)) {
        // ML searches the cosets of RM(1,m) only where they are few: its codes are no range of m and r.
        const codes = bit === 128 ? 'RM(r,m) s k - m - 1 <= 20 (vsyako r pri m <= 4, RM(2,5), RM(3,5), RM(2,6))'
                                  : codesText(kind);
        fault.textContent = `Dekoderat ${name} ne dekodira RM(${rr},${mm}): toy dekodira ${codes}.`;
        return;
      }
    }
    const parsed = JSON.parse(api.points(points.value));
    if (parsed.column !== undefined) {
      fault.textContent = `Tochkite ne se chetat na myasto ${parsed.column}: ${faultText(parsed)}.`;
      return;
    }
    const ch = Number(channel.value);
    if (ch === 0 && parsed.points.some((p) => p < 0 || p > 1)) {
      fault.textContent = 'p e ot 0 do 1.';
      return;
    }
    const [leastDb, mostDb] = limits.ebn0_db;
    if (ch === 1 && parsed.points.some((p) => p < leastDb || p > mostDb)) {
      fault.textContent = `Eb/N0 e ot ${leastDb} do ${mostDb} dB.`;
      return;
    }
    const maxWords = integer(words) || 0;
    const targetErrors = integer(target) || 0;
    if (maxWords <= 0 && targetErrors <= 0) {
      fault.textContent = 'Zadayte dumi na tochka ili tsel greshki.';
      return;
    }
    // A target of errors alone never ends where the channel can give no error.
    const errorless = parsed.points.find((p) => api.pointCanErr(rr, mm, ch, p) === '0');
    if (maxWords <= 0 && errorless !== undefined) {
      fault.textContent = `Pri ${errorless} kanalat ne dava greshki: zadayte i dumi na tochka.`;
      return;
    }
    job = {id: (job ? job.id : 0) + 1, r: rr, m: mm, decoders: decoders.reduce((s, [, bit]) => s | bit, 0),
           channel: ch, points: parsed.points, seed: Math.max(0, integer(seed) || 0), maxWords, targetErrors};
    job.bound = api.unionBound(rr, mm, ch, parsed.points.join(',')).trim().split('\n')
        .filter((line) => line).map((line) => line.split(','));
    if (!worker) {
      worker = new Worker(URL.createObjectURL(new Blob([programText, '\n', workerText],
                                                       {type: 'text/javascript'})));
      worker.onmessage = onMessage;
    }
    // Nothing of the run before stays: its plot, table and CSV go now, not at the first point.
    rows = [];
    header = '';
    clear();
    progress.value = 0;
    start.disabled = true;
    stop.disabled = false;
    state.simulating = true;
    status.textContent = 'Simulatsiata teche...';
    worker.postMessage({type: 'run', job});
  });
  stop.addEventListener('click', () => {
    if (job) {
      worker.postMessage({type: 'stop', id: job.id});
    }
  });
  function onMessage(event) {
    const message = event.data;
    if (!job || message.id !== job.id) {
      return;
    }
    const share = (point, words) => (point + Math.min(1, job.maxWords > 0 ? words / job.maxWords : 0)) / job.points.length;
    if (message.type === 'header') {
      header = message.header;
    } else if (message.type === 'progress') {
      progress.value = share(message.point, message.words);
      status.textContent = `Tochka ${message.point + 1} ot ${job.points.length}: ${message.words} dumi`;
    } else if (message.type === 'point') {
      rows.push(...message.rows.trim().split('\n').map((line) => line.split(',')));
      progress.value = (message.point + 1) / job.points.length;
      draw();
    } else if (message.type === 'stopped') {
      finish(`Spryana pri tochka ${Math.min(message.point + 1, job.points.length)} ot ${job.points.length}; ` +
             'pokazani sa zavarshenite tochki.');
      state.stopped = true;
    } else if (message.type === 'done') {
      progress.value = 1;
      finish(`Gotovo: ${job.points.length} tochki.`);
    }
  }
  return {};
}

export default {id: 'sim', title: 'Simulatsia', build};
