// SPDX-License-Identifier: MIT
// The simulation: random codewords through a channel, every chosen decoder on the same words,
// in a worker (the workbench's program with worker.js) that sends each point's CSV
// rows as rmcodes-lab simulate writes them for the same arguments and seed.
import {element, integer, labelled, numberInput, sizeSelect} from '../dom.js';
import {drawRun} from '../plot.js';
import {api, faultText, limits, programText, started} from '../program.js';
import {state} from '../state.js';

const workerText = document.getElementById('workbench-worker').textContent;

// The page's words for the decoders without a size; the others are shown by their names.
const kLabels = {'reed': 'Rid', 'second-type': 'vtori tip', 'hadamard': 'Adamar', 'soft-reed': 'meko Rid',
                 'recursive': 'rekursiven', 'ml': 'ML'};
const decoderLabel = (name) => kLabels[name] || name;
const sentence = (text) => text[0].toUpperCase() + text.slice(1) + '.';
// The decoders checked when the page opens.
const kFirstChosen = ['reed', 'second-type'];

// The choosers of the decoders into `group`, each a box whose wbName() is the decoder's name
// from the program, sim = limits.simulation.
function buildChoosers(group, sim) {
  group.append(element('span', {class: 'wb-group-name', text: `Dekoderi (do ${sim.most} navednazh):`}));
  for (const name of sim.names) {
    const box = element('input', {type: 'checkbox', value: name});
    box.checked = kFirstChosen.includes(name);
    box.wbName = () => name;
    group.append(element('label', {class: 'check'}, box, decoderLabel(name)));
  }
  // kind: its box's value; sizes: the selects' sizes, first chosen, name: from their indices.
  const kinds = [
    {kind: 'list', text: 'list', sizes: [[sim.list_sizes, 8, 'L']],
     name: ([l]) => sim.lists[l], more: 'Oshte edin list dekoder'},
    {kind: 'ensemble', text: 'ansambal', sizes: [[sim.ensemble_sizes, 8, 'M']],
     name: ([e]) => sim.ensembles[e], more: 'Oshte edin ansambal'},
    {kind: 'ensemble-lists', text: 'ansambal ot listi', sizes: [[sim.ensemble_sizes, 8, 'M'], [sim.list_sizes, 4, 'L']],
     name: ([e, l]) => sim.ensemble_lists[e][l], more: 'Oshte edin ansambal ot listi'},
  ];
  for (const kind of kinds) {
    const add = element('button', {type: 'button', class: 'quiet wb-more', text: '+', title: kind.more,
                                   'aria-label': kind.more, value: kind.kind});
    const entry = () => {
      const box = element('input', {type: 'checkbox', value: kind.kind});
      const selects = kind.sizes.map(([sizes, first, letter]) => sizeSelect(sizes, first, `${kind.kind}-${letter}`,
                                                                            `${kind.text}: ${letter}`));
      const name = () => kind.name(selects.map((s) => s.selectedIndex));
      box.wbName = name;
      const label = element('label', {class: 'check wb-sized', title: name()}, box,
                            ...selects.flatMap((select, i) => [`${i === 0 ? kind.text + ' ' : ''}${kind.sizes[i][2]} =`,
                                                               select]));
      // Choosing a size chooses the decoder; the label's title is its name in the CSV.
      selects.forEach((s) => s.addEventListener('change', () => {
        box.checked = true;
        label.title = name();
      }));
      return label;
    };
    const first = entry();
    group.append(element('span', {class: 'wb-kind'}, first, add));
    add.addEventListener('click', () => {
      const another = entry();
      another.querySelector('input').checked = true;
      add.before(another);
    });
  }
}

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
  // Every decoder of the library, by the names the program gives (its limits): a box for each
  // decoder without a size, and for a list, an ensemble and an ensemble of lists a box with
  // its sizes, another of the same kind added by +. The soft ones take the LLRs of the same
  // noise on AWGN.
  const choosers = element('div', {class: 'wb-row wb-decoders', role: 'group', 'aria-label': 'Dekoderi'});
  started.then(() => buildChoosers(choosers, limits.simulation));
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
      element('div', {class: 'wb-row'}, labelled('r', r), labelled('m', m)),
      choosers,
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
    // In the order of the page, the order of the CSV's rows.
    const decoders = [...choosers.querySelectorAll('input[type="checkbox"]:checked')].map((box) => box.wbName()).join(',');
    if (!Number.isInteger(mm) || !Number.isInteger(rr)) {
      fault.textContent = 'Zadayte r i m.';
      return;
    }
    const refused = api.simDecodersFault(rr, mm, decoders);
    if (refused) {
      fault.textContent = sentence(faultText(JSON.parse(refused), {r: rr, m: mm, label: decoderLabel}));
      return;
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
    job = {id: (job ? job.id : 0) + 1, r: rr, m: mm, decoders,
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
