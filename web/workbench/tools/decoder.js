// SPDX-License-Identifier: MIT
// A decoding tab, the same for every decoder: m (and r where the code has a choice), the
// received word with its live count, a random codeword with e errors as an example, the
// verdict, the received and the decoded word as grids, and the decoder's own steps below.
// info: {kind (the program's decoder number), r: true or fixedR, defaultM, defaultR,
// steps(box, trace, received), tie(trace): why the word cannot be decoded}; the codes it
// decodes come from the program.
import {answer, element, integer, labelled, numberInput, readBits} from '../dom.js';
import {gridHtml, legendHtml, wordMarks} from '../grid.js';
import {api, codesText, limits, started} from '../program.js';
import {state} from '../state.js';

export function buildDecoder(panel, info) {
  const m = numberInput(info.defaultM, 0, 10, 'm');
  const r = info.r ? numberInput(info.defaultR, 0, 10, 'r') : null;
  started.then(() => {
    const codes = limits.decoders[info.kind];
    [m.min, m.max] = codes.m.map(String);
    if (r) {
      [r.min, r.max] = codes.r.map(String);
    }
  });
  const word = element('textarea', {class: 'wb-text', spellcheck: 'false', rows: '3', name: 'word',
                                    autocomplete: 'off'});
  const count = element('p', {class: 'wb-count', 'aria-live': 'off'});
  const fault = element('p', {class: 'wb-fault', role: 'alert'});
  const errors = numberInput(1, 0, 1024, 'e');
  const example = element('button', {type: 'button', class: 'quiet', text: 'Sluchaina kodova duma s e greshki'});
  const go = element('button', {type: 'button', text: 'Dekodirai'});
  const out = element('div', {class: 'wb-out'});
  const steps = element('div', {class: 'wb-out'});
  const code = () => `RM(${info.r ? integer(r) : info.fixedR},${integer(m)})`;
  const codeNote = element('p', {class: 'wb-note'});
  const row = [labelled('m', m)];
  if (r) {
    row.push(labelled('r', r));
  }
  panel.append(codeNote, element('div', {class: 'wb-row'}, ...row),
               labelled('Poluchena duma', word), count, fault,
               element('div', {class: 'wb-row'}, labelled('Greshki e', errors), example, go), out, steps);
  let sent = null;  // the codeword of the last example, while m and r stay

  const parameters = () => ({mm: integer(m), rr: info.r ? integer(r) : info.fixedR});
  const rangeFault = () => {
    const {mm, rr} = parameters();
    if (!api) {
      return '';
    }
    return Number.isInteger(mm) && Number.isInteger(rr) && !api.decoderFault(info.kind, rr, mm) ? ''
        : `Tozi dekoder dekodira ${codesText(info.kind)}.`;
  };
  const check = () => {
    const {mm} = parameters();
    const n = 1 << Math.max(0, Math.min(mm, 10));
    const read = readBits(word.value, 1024);
    count.textContent = `${read.bits.length} / ${n}`;
    const wrong = rangeFault() || read.fault ||
        (read.bits.length > n ? `Dumata ima ${read.bits.length} pozitsii, a ${code()} ima ${n}.` : '');
    fault.textContent = wrong;
    return !wrong && read.bits.length === n ? read.bits : null;
  };
  const describe = () => {
    codeNote.textContent = `Kodat ${code()}: dumata ima ${1 << Math.min(integer(m) || 0, 10)} pozitsii. ` +
        'Postavete ya tsyalata; intervalite i novite redove se propuskat. Pozitsiite se broyat ot 0.';
  };

  const run = () => {
    if (!api) {
      started.then(run);
      return null;
    }
    const bits = check();
    out.textContent = '';
    steps.textContent = '';
    if (!bits) {
      if (!fault.textContent) {
        fault.textContent = `Dumata ima ${count.textContent.split(' / ')[0]} ot ${1 << integer(m)} pozitsii.`;
      }
      return null;
    }
    const {mm, rr} = parameters();
    const traceText = api.trace(info.kind, rr, mm, bits, 0);
    const trace = JSON.parse(traceText);
    state.lastTrace = trace;
    state.lastTraceText = traceText;
    const known = sent && sent.length === bits.length ? sent : null;
    const marks = wordMarks(bits, trace.decoded ? trace.word : null, known);
    const verdict = element('p', {class: 'wb-verdict' + (trace.decoded ? '' : ' bad'), role: 'status'});
    if (trace.decoded) {
      verdict.textContent = `Dumata e dekodirana: ${trace.errors.length} ` +
          (trace.errors.length === 1 ? 'popravena pozitsia' : 'popraveni pozitsii') +
          (trace.errors.length ? ` (${trace.errors.join(', ')})` : '') + '.' +
          (known ? (trace.word === known ? ' Tova e izpratenata kodova duma.'
                                         : ' Tova NE e izpratenata kodova duma.') : '');
    } else if (trace.codeword === false) {
      verdict.textContent = 'Dumata ne mozhe da se dekodira: nivata dadoha duma, koyato ne e kodova ' +
          'duma (polinomat i e ot stepen nad r).';
    } else {
      verdict.textContent = `Dumata ne mozhe da se dekodira: ${info.tie(trace)}.`;
    }
    out.append(verdict);
    if (trace.decoded) {
      out.append(answer('Dekodiranata duma', trace.word));
    }
    out.insertAdjacentHTML('beforeend', '<h3>Poluchenata duma</h3>' +
        gridHtml(bits, marks.onReceived, false, `Poluchenata duma, ${bits.length} pozitsii`, 'received'));
    if (trace.decoded) {
      out.insertAdjacentHTML('beforeend', '<h3>Dekodiranata duma</h3>' +
          gridHtml(trace.word, marks.onDecoded, false, `Dekodiranata duma, ${bits.length} pozitsii`, 'decoded'));
    } else if (trace.codeword === false) {
      // The levels' word is shown for what it is, never as the decoded one.
      out.insertAdjacentHTML('beforeend', '<h3>Dumata ot nivata (ne e kodova duma)</h3>' +
          gridHtml(trace.word, new Map(), false, `Dumata ot nivata, ${bits.length} pozitsii, ne e kodova duma`,
                   'levels'));
    }
    const legend = [['fix', 'popravena pozitsia']];
    if (known) {
      legend.push(['err', 'greshka na kanala'], ['left', 'greshka, ostanala'], ['added', 'greshka, dobavena ot dekodera']);
    }
    out.insertAdjacentHTML('beforeend', legendHtml(legend));
    info.steps(steps, trace, bits);
    return trace;
  };

  example.addEventListener('click', () => {
    if (!api) {
      return;
    }
    if (rangeFault()) {
      fault.textContent = rangeFault();
      return;
    }
    const {mm, rr} = parameters();
    const n = 1 << mm;
    sent = api.codeword(rr, mm, Math.floor(Math.random() * 2 ** 52));
    const e = Math.max(0, Math.min(n, integer(errors) || 0));
    const places = Array.from({length: n}, (_, i) => i);
    for (let i = 0; i < e; ++i) {  // the first e of a random shuffle
      const j = i + Math.floor(Math.random() * (n - i));
      [places[i], places[j]] = [places[j], places[i]];
    }
    const received = sent.split('');
    for (const p of places.slice(0, e)) {
      received[p] = received[p] === '1' ? '0' : '1';
    }
    word.value = received.join('').replace(/(.{4})(?!$)/g, '$1 ');
    run();
  });
  const changed = () => {
    sent = null;
    out.textContent = '';
    steps.textContent = '';
    describe();
    check();
  };
  m.addEventListener('input', changed);
  r?.addEventListener('input', changed);
  word.addEventListener('input', () => {
    // A whole word pasted or typed is decoded at once; no result stays beside another word.
    if (check()) {
      run();
    } else {
      out.textContent = '';
      steps.textContent = '';
    }
  });
  go.addEventListener('click', run);
  describe();
  return {run, set: (mm, rr, text, sentWord = null) => {
    m.value = String(mm);
    if (r) {
      r.value = String(rr);
    }
    word.value = text;
    describe();
    sent = sentWord;
    return run();
  }};
}
