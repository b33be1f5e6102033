// SPDX-License-Identifier: MIT
// Soft decoding: a codeword sent over AWGN at a chosen Eb/N0 and seed (or LLRs pasted), every
// decoder's result side by side, hard Reed on the LLRs' signs among them, each marked whether
// it is the word sent, and the recursion's tree with each node's decision.
import {element, escapeHtml, integer, labelled, numberInput, sizeSelect} from '../dom.js';
import {api, limits, started} from '../program.js';

// The page's words for the decoders without a size; the others are shown by their names.
const kNames = {reed: 'Rid (po znatsite)', 'soft-reed': 'meko Rid', recursive: 'rekursiven', ml: 'ML'};

// The library's faults of LLRs it cannot read (their codes), in the page's language.
const kLlrFaults = {
  'not-a-real': (f) => `'${f.detail}' ne e realno chislo`,
  'not-finite': (f) => `'${f.detail}' ne e kraino realno chislo`,
  'reals-count': (f, n) => `dumata ima ${f.detail} ${f.detail === '1' ? 'chislo' : 'chisla'}, a ne ${n}`,
  'too-many-reals': (f) => `dumata e po-dalga ot svoite ${f.detail} chisla`,
  'beyond-bound': (f) => `'${f.detail}' e izvan granitsata na LLR, |L| <= ${f.bound}`,
  'nearer-0': (f) => `'${f.detail}' e po-blizo do 0 ot nai-malkoto normalno chislo, ${f.least}`,
};
const llrFault = (fault, n) => (kLlrFaults[fault.code] ? kLlrFaults[fault.code](fault, n) : fault.message);

function treeHtml(trace) {
  if (!trace.nodes) {
    return '';
  }
  return '<h3>Darvoto na rekursiyata</h3><p class="wb-note">Vseki vazel: kodat mu, sborat na |L| na ' +
      'negovite LLR i reshenieto mu; v (RM(r-1,m-1)) se reshava predi u (RM(r,m-1)).</p>' +
      '<div class="wb-tree" role="tree">' + trace.nodes.map((node) =>
        `<div role="treeitem" aria-level="${node.depth + 1}" style="padding-left:${1.5 * node.depth}em">` +
        `<code>${escapeHtml(node.code)}</code> &Sigma;|L| = ${Number(node.magnitude).toPrecision(4)} &rarr; ` +
        `<code class="wb-bits">${node.decision}</code></div>`).join('') + '</div>';
}

function build(panel) {
  const r = numberInput(2, 0, 10, 'r');
  const m = numberInput(4, 1, 10, 'm');
  const ebn0 = element('input', {type: 'number', value: '2', step: '0.5', name: 'ebn0'});
  ebn0.style.width = '6em';
  const seed = numberInput(1, 0, 1e15, 'seed');
  seed.style.width = '7em';
  const send = element('button', {type: 'button', class: 'quiet', text: 'Izprati sluchaina kodova duma'});
  const llrs = element('textarea', {class: 'wb-text', spellcheck: 'false', rows: '4', name: 'llrs', autocomplete: 'off'});
  const go = element('button', {type: 'button', text: 'Dekodirai'});
  const fault = element('p', {class: 'wb-fault', role: 'alert'});
  const sentNote = element('p', {class: 'wb-note'});
  const out = element('div', {class: 'wb-out'});
  const tree = element('div', {class: 'wb-out'});
  // The sizes of the two lists and of the ensemble of lists, from the program's limits: their
  // names come from it (limits.simulation).
  const sizes = element('div', {class: 'wb-row'});
  let names = () => '';
  started.then(() => {
    const sim = limits.simulation;
    const lists = [8, 32].map((first) => sizeSelect(sim.list_sizes, first, 'list-L', 'list: L'));
    const ensemble = sizeSelect(sim.ensemble_sizes, 8, 'ensemble-M', 'ansambal ot listi: M');
    const ofLists = sizeSelect(sim.list_sizes, 4, 'ensemble-L', 'ansambal ot listi: L');
    sizes.append(labelled('list, L', lists[0]), labelled('oshte list, L', lists[1]), labelled('ansambal, M', ensemble),
                 labelled('ot listi, L', ofLists));
    names = () => ['soft-reed', 'recursive', ...lists.map((select) => sim.lists[select.selectedIndex]),
                   sim.ensemble_lists[ensemble.selectedIndex][ofLists.selectedIndex], 'ml'].join(',');
    [...lists, ensemble, ofLists].forEach((select) => select.addEventListener('change', () => {
      if (llrs.value.trim()) {
        decode();
      }
    }));
  });
  panel.append(
      element('p', {class: 'wb-note', text: 'LLR L = ln P(y|0)/P(y|1) (polozhitelno: 0); BPSK 0 -> +1, 1 -> -1; ' +
                                            'AWGN s sigma^2 = 1/(2 R Eb/N0) i L = 2y/sigma^2.'}),
      element('div', {class: 'wb-row'}, labelled('r', r), labelled('m', m), labelled('Eb/N0 (dB)', ebn0),
              labelled('Zarno', seed), send),
      labelled('LLR na pozitsiite (ili postavete svoi)', llrs), sizes, sentNote, fault,
      element('div', {class: 'wb-row'}, go), out, tree);
  let sent = null;  // the codeword sent, while the LLRs are those it gave

  const code = () => ({rr: integer(r), mm: integer(m)});
  const rangeFault = () => {
    const {rr, mm} = code();
    return mm >= 1 && mm <= 10 && rr >= 0 && rr <= mm ? '' : 'm e ot 1 do 10, a r ot 0 do m.';
  };
  const decode = () => {
    if (!api) {
      return;
    }
    out.innerHTML = '';
    tree.innerHTML = '';
    fault.textContent = rangeFault();
    if (fault.textContent) {
      return;
    }
    const {rr, mm} = code();
    const result = JSON.parse(api.softDecode(rr, mm, llrs.value, names()));
    if (result.column !== undefined) {
      fault.textContent = `LLR ne se chetat na myasto ${result.column}: ${llrFault(result, 1 << mm)}.`;
      return;
    }
    const rows = result.results.map((res) => {
      const name = kNames[res.decoder] || res.decoder;
      if (res.fault) {
        // Only ml leaves out codes of m <= 10: those of too many cosets of RM(1,m).
        return `<tr><th scope="row">${escapeHtml(name)}</th><td colspan="2" class="wb-note">` +
            'ne se prilaga: ML tarsi samo kodove s k - m - 1 &lt;= 20 (vsyako r pri m &lt;= 4, RM(2,5), RM(3,5), ' +
            'RM(2,6))</td></tr>';
      }
      if (!res.decoded) {
        return `<tr><th scope="row">${escapeHtml(name)}</th><td>nedekodiruema (ravenstvo)</td>` +
            `<td>${sent ? 'ne' : '&mdash;'}</td></tr>`;
      }
      const same = sent ? (res.word === sent ? 'da' : 'ne') : '&mdash;';
      return `<tr><th scope="row">${escapeHtml(name)}</th><td><code class="wb-bits">${res.word}</code></td>` +
          `<td class="${same === 'da' ? 'good' : same === 'ne' ? 'bad' : ''}">${same}</td></tr>`;
    });
    out.innerHTML = '<table class="wb-table wb-soft"><caption class="wb-note">Vseki dekoder na sashtite LLR' +
        '</caption><thead><tr><th scope="col">Dekoder</th><th scope="col">Rezultat</th>' +
        '<th scope="col">Izpratenata duma?</th></tr></thead><tbody>' + rows.join('') + '</tbody></table>';
    tree.innerHTML = treeHtml(result.trace);
  };
  const sendWord = () => {
    if (!api) {
      return;
    }
    fault.textContent = rangeFault();
    // The lab's range, where sigma and the LLRs it gives are finite.
    const value = Number(ebn0.value);
    const [leastDb, mostDb] = limits.ebn0_db;
    if (!fault.textContent && (ebn0.value.trim() === '' || !(value >= leastDb && value <= mostDb))) {
      fault.textContent = `Eb/N0 e ot ${leastDb} do ${mostDb} dB.`;
    }
    if (fault.textContent) {
      return;
    }
    const {rr, mm} = code();
    const drawn = JSON.parse(api.softSend(rr, mm, value, Math.max(0, integer(seed) || 0)));
    sent = drawn.sent;
    llrs.value = drawn.llrs;
    sentNote.textContent = `Izpratena: ${sent}`;
    decode();
  };
  send.addEventListener('click', sendWord);
  go.addEventListener('click', decode);
  llrs.addEventListener('input', () => {
    sent = null;
    sentNote.textContent = 'Postaveni LLR: izpratenata duma ne e izvestna.';
  });
  for (const input of [r, m]) {
    input.addEventListener('change', () => {
      sent = null;
    });
  }
  return {first: sendWord, send: sendWord, decode};
}

export default {id: 'soft', title: 'Meko dekodirane', build};
