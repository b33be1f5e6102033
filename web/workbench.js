// The workbench: one tab per tool, every result computed by the codes library compiled into
// the page (the workbench's program, started from its text), the steps of each decoding drawn
// from the trace JSON that rmcodes-lab writes, and the simulation in a worker.
/* global uPlot */
(function () {
  'use strict';
  const programText = document.getElementById('workbench-program').textContent;
  const workerText = document.getElementById('workbench-worker').textContent;
  const faces = document.getElementById('faces');
  const $ = (id) => document.getElementById(id);
  const state = {ready: false, lastTrace: null, csv: '', readyAt: null};
  window.rmcodesWorkbench = state;  // the tests and the benchmark read it

  // --- The two faces, and the tools' tabs ------------------------------------------------
  function tabs(list, select) {
    const buttons = [...list.querySelectorAll('[role="tab"]')];
    const choose = (button, focus) => {
      for (const b of buttons) {
        const on = b === button;
        b.setAttribute('aria-selected', String(on));
        b.tabIndex = on ? 0 : -1;
      }
      select(button);
      if (focus) {
        button.focus();
      }
    };
    for (const button of buttons) {
      button.addEventListener('click', () => choose(button, false));
      button.addEventListener('keydown', (event) => {
        const i = buttons.indexOf(button);
        const to = {ArrowRight: i + 1, ArrowLeft: i - 1, Home: 0, End: buttons.length - 1}[event.key];
        if (to !== undefined) {
          event.preventDefault();
          choose(buttons[(to + buttons.length) % buttons.length], true);
        }
      });
    }
    return (id) => choose($(id), false);
  }
  const showFace = tabs($('face-tabs'), (button) => {
    faces.dataset.face = button.id === 'face-tab-workbench' ? 'workbench' : 'console';
    document.body.dataset.face = faces.dataset.face;
  });
  const showTool = tabs($('wb-tabs'), (button) => {
    for (const panel of document.querySelectorAll('#wb-panels > [role="tabpanel"]')) {
      panel.hidden = panel.id !== button.getAttribute('aria-controls');
    }
  });
  state.showFace = showFace;
  state.showTool = showTool;

  // --- Small pieces of the page ----------------------------------------------------------
  function element(tag, attributes = {}, ...children) {
    const e = document.createElement(tag);
    for (const [name, value] of Object.entries(attributes)) {
      if (name === 'text') {
        e.textContent = value;
      } else if (name === 'html') {
        e.innerHTML = value;
      } else if (name.startsWith('on')) {
        e.addEventListener(name.slice(2), value);
      } else {
        e.setAttribute(name, value);
      }
    }
    e.append(...children);
    return e;
  }
  let fieldCount = 0;
  function labelled(text, control) {
    control.id = control.id || `wb-field-${++fieldCount}`;
    return element('label', {for: control.id}, text, control);
  }
  function numberInput(value, min, max, name) {
    return element('input', {type: 'number', value: String(value), min: String(min),
                             max: String(max), step: '1', inputmode: 'numeric', name});
  }
  const integer = (input) => Number.parseInt(input.value, 10);
  const escapeHtml = (text) => String(text).replace(/[&<>"]/g,
      (c) => ({'&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;'}[c]));

  async function copyText(text, button) {
    try {
      await navigator.clipboard.writeText(text);
      button.textContent = 'Kopirano';
    } catch {
      // No clipboard (a page from disk may not be granted it): select the text instead.
      const output = button.previousElementSibling;
      const range = document.createRange();
      range.selectNodeContents(output);
      getSelection().removeAllRanges();
      getSelection().addRange(range);
      button.textContent = 'Markirano: Ctrl+C';
    }
    setTimeout(() => { button.textContent = 'Kopirai'; }, 1500);
  }
  // A result with its name and a copy button; the output element holds the value alone.
  function answer(name, value, cls = '') {
    const output = element('output', {text: value, class: cls});
    const button = element('button', {type: 'button', class: 'quiet', text: 'Kopirai',
                                      'aria-label': `Kopirai: ${name}`});
    button.addEventListener('click', () => copyText(output.textContent, button));
    return element('div', {class: 'wb-answer'}, element('span', {text: name + ':'}), output, button);
  }

  // Digits typed or pasted: blanks and line ends are passed over, any other character is
  // refused with its place (1-based, in the text as typed).
  function readBits(text, most) {
    let bits = '';
    for (let i = 0; i < text.length; ++i) {
      const c = text[i];
      if (c === '0' || c === '1') {
        bits += c;
      } else if (!/\s/.test(c)) {
        return {bits, fault: `Znakat "${c}" na myasto ${i + 1} ne e 0 ili 1 ` +
                             '(intervalite i novite redove se propuskat).'};
      }
    }
    if (bits.length > most) {
      return {bits, fault: `Dumata ima ${bits.length} pozitsii, poveche ot ${most}.`};
    }
    return {bits, fault: ''};
  }

  // --- The grid of a word ----------------------------------------------------------------
  // A canvas of cells, 16 to a row up to 256 positions and 32 above; marks: position -> one of
  // fix, err, left, added, hl. The canvas is drawn once it is in the page (a microtask after the
  // text that holds it); its marks stay on it (wbMarks) for the tests.
  const pendingGrids = new Map();
  let gridCount = 0;
  const dark = window.matchMedia('(prefers-color-scheme: dark)');
  function gridHtml(bits, marks = null, small = false, label = '', cls = '') {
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
    const scale = window.devicePixelRatio || 1;
    canvas.width = Math.round(columns * cell * scale);
    canvas.height = Math.round(rows * cell * scale);
    canvas.style.width = `${columns * cell}px`;
    canvas.wbMarks = marks;
    const g = canvas.getContext('2d');
    g.scale(scale, scale);
    const night = dark.matches;
    g.font = `${Math.round(cell * 0.62)}px monospace`;
    g.textAlign = 'center';
    g.textBaseline = 'middle';
    for (let p = 0; p < n; ++p) {
      const x = (p % columns) * cell;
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
  const legendHtml = (items) => '<ul class="wb-legend">' +
      items.map(([cls, text]) => `<li><i class="${cls}"></i>${text}</li>`).join('') + '</ul>';

  // The marks of the received and the decoded word: corrected positions, and when the sent
  // codeword is known the errors of the channel, those left and those the decoder added.
  function wordMarks(received, decoded, sent) {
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

  // --- The program ---------------------------------------------------------------------
  let api = null;
  const started = new Function(`${programText}\nreturn createWorkbench;`)()().then((module) => {
    const fn = (name, args) => module.cwrap(name, 'string', args);
    api = {
      trace: fn('rm_trace', ['number', 'number', 'number', 'string']),
      checkSums: fn('rm_check_sums', ['number', 'string']),
      walsh: fn('rm_walsh', ['number', 'string']),
      decoderFault: fn('rm_decoder_fault', ['number', 'number', 'number']),
      codeword: fn('rm_codeword', ['number', 'number', 'number']),
      vector: fn('rm_vector', ['number', 'string']),
      polynomial: fn('rm_polynomial', ['string']),
      params: fn('rm_params', ['number']),
      search: fn('rm_search', ['number']),
      points: fn('rm_points', ['string']),
    };
  });

  // The library's words for a polynomial it cannot read, in the screens' language.
  const kPolynomialFaults = [
    [/^a term is missing before '\+'$/, "lipsva term pred '+'"],
    [/^a term is missing after '\+'$/, "lipsva term sled '+'"],
    [/^the polynomial is empty$/, 'polinomat e prazen'],
    [/^(.*) cannot follow a variable or a constant in a term$/, '$1 ne mozhe da sledva promenliva ili konstanta v term'],
    [/^a variable cannot follow a constant in a term$/, 'promenliva ne mozhe da sledva konstanta v term'],
    [/^'v' must be followed by the number of a variable$/, "sled 'v' tryabva da ima nomer na promenliva"],
    [/^(v\d+) is not a variable of (v1\.\.v\d+)$/, '$1 ne e promenliva ot $2'],
    [/^(.*) has no place in a polynomial$/, '$1 nyama myasto v polinom'],
  ];
  function polynomialFault(message) {
    for (const [pattern, words] of kPolynomialFaults) {
      if (pattern.test(message)) {
        return message.replace(pattern, words);
      }
    }
    return message;
  }

  // --- Polynomial -> vector --------------------------------------------------------------
  function buildPoly(panel) {
    const m = numberInput(3, 0, 9, 'm');
    const text = element('input', {type: 'text', value: 'v1+v2v3', class: 'wide', spellcheck: 'false',
                                   autocomplete: 'off', name: 'polynomial'});
    const fault = element('p', {class: 'wb-fault', role: 'alert'});
    const out = element('div', {class: 'wb-out', 'aria-live': 'polite'});
    const go = element('button', {type: 'button', text: 'Izchisli'});
    panel.append(element('p', {class: 'wb-note', text: 'Vektorat na istinnost na bulev polinom na v1..vm (m do 9): ' +
                                                      'termove, sabrani s "+", napr. v1v3+v2+1.'}),
                 element('div', {class: 'wb-row'}, labelled('m', m), labelled('Polinom', text), go), fault, out);
    const run = () => {
      if (!api) {
        started.then(run);
        return;
      }
      out.textContent = '';
      fault.textContent = '';
      const mm = integer(m);
      if (!(mm >= 0 && mm <= 9)) {
        fault.textContent = 'm e ot 0 do 9.';
        return;
      }
      const result = JSON.parse(api.vector(mm, text.value));
      if (result.column !== undefined) {
        fault.textContent = `Polinomat ne se chete na myasto ${result.column}: ${polynomialFault(result.message)}.`;
        return;
      }
      out.append(answer('Vektorat na polinoma', result.vector));
      out.append(element('p', {class: 'wb-note', text: `Polinom: ${result.polynomial}; ${1 << mm} pozitsii.`}));
      if (mm <= 5) {
        const names = Array.from({length: mm}, (_, i) => `v${i + 1}`);
        let html = '<h3>Tablitsa na istinnost</h3><div class="wb-table-box"><table class="wb-table"><thead><tr>' +
            names.map((n) => `<th>${n}</th>`).join('') +
            result.terms.map((t) => `<th>${escapeHtml(t.term)}</th>`).join('') + '<th>sbor</th></tr></thead><tbody>';
        for (let j = 0; j < (1 << mm); ++j) {
          html += '<tr>' + names.map((_, i) => `<td>${(j >> (mm - 1 - i)) & 1}</td>`).join('') +
              result.terms.map((t) => `<td>${t.vector[j]}</td>`).join('') +
              `<td class="${result.vector[j] === '1' ? 'one' : ''}">${result.vector[j]}</td></tr>`;
        }
        out.insertAdjacentHTML('beforeend', html + '</tbody></table></div>');
      } else {
        out.insertAdjacentHTML('beforeend', gridHtml(result.vector, null, false, 'Vektorat kato mrezha'));
      }
    };
    go.addEventListener('click', run);
    text.addEventListener('keydown', (event) => { if (event.key === 'Enter') { run(); } });
    return run;
  }

  // --- Vector -> polynomial --------------------------------------------------------------
  function buildAnf(panel) {
    const text = element('textarea', {class: 'wb-text', spellcheck: 'false', rows: '2', name: 'vector'});
    text.value = '01101001';
    const count = element('p', {class: 'wb-count', 'aria-live': 'polite'});
    const fault = element('p', {class: 'wb-fault', role: 'alert'});
    const out = element('div', {class: 'wb-out', 'aria-live': 'polite'});
    const go = element('button', {type: 'button', text: 'Izchisli'});
    panel.append(element('p', {class: 'wb-note', text: 'Polinomat (algebrichnata normalna forma) na vektor ot 2^m bita, m do 9.'}),
                 labelled('Vektor', text), count, fault, element('div', {class: 'wb-row'}, go), out);
    const check = () => {
      const read = readBits(text.value, 512);
      const power = read.bits.length > 0 && (read.bits.length & (read.bits.length - 1)) === 0;
      count.textContent = `${read.bits.length} bita` + (power ? ` (m = ${Math.log2(read.bits.length)})` : '');
      fault.textContent = read.fault || (read.bits.length > 0 && !power
          ? 'Dalzhinata tryabva da e stepen na 2: 1, 2, 4, ..., 512.' : '');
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
    return run;
  }

  // --- Parameters and the search ---------------------------------------------------------
  function buildParams(panel) {
    const m = numberInput(4, 0, 30, 'm');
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
      if (!(mm >= 0 && mm <= 30)) {
        fault.textContent = 'm e ot 0 do 30.';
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
          (result.codes.length === 0 ? '<p class="wb-note">Nyama takiva kodove s m do 30.</p>' : '');
    };
    panel.append(element('div', {class: 'wb-row'}, labelled('m', m),
                         element('button', {type: 'button', text: 'Parametri na RM(r,m)', onclick: list})),
                 element('div', {class: 'wb-row'}, labelled('t (greshki)', t),
                         element('button', {type: 'button', text: 'Tarsi kodove', onclick: search})),
                 fault, listOut, searchOut);
    return () => { list(); search(); };
  }

  // --- Decoding: Reed, the second type, Hadamard ----------------------------------------
  const kDecoders = {
    reed: {kind: 0, name: 'Rid', m: [1, 10], r: true, defaultM: 4, defaultR: 1},
    second: {kind: 1, name: 'vtori tip', m: [2, 9], fixedR: 2, defaultM: 4},
    hadamard: {kind: 2, name: 'Adamar', m: [1, 10], fixedR: 1, defaultM: 4},
  };

  function buildDecoder(panel, which) {
    const info = kDecoders[which];
    const m = numberInput(info.defaultM, info.m[0], info.m[1], 'm');
    const r = info.r ? numberInput(info.defaultR, 0, 10, 'r') : null;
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
      if (!(mm >= info.m[0] && mm <= info.m[1]) || !(rr >= 0 && rr <= mm)) {
        return `m e ot ${info.m[0]} do ${info.m[1]}` + (info.r ? ', a r ot 0 do m.' : '.');
      }
      const text = api ? api.decoderFault(info.kind, rr, mm) : '';
      return text ? `Tozi dekoder ne dekodira ${code()} (${text}).` : '';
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
          'Postavete ya tsyalata; intervalite i novite redove se propuskat.';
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
      const traceText = api.trace(info.kind, rr, mm, bits);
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
      } else {
        verdict.textContent = `Dumata ne mozhe da se dekodira: ${tieText(trace)}.`;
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
      }
      const legend = [['fix', 'popravena pozitsia']];
      if (known) {
        legend.push(['err', 'greshka na kanala'], ['left', 'greshka, ostanala'], ['added', 'greshka, dobavena ot dekodera']);
      }
      out.insertAdjacentHTML('beforeend', legendHtml(legend));
      const drawSteps = {reed: reedSteps, second: secondSteps, hadamard: hadamardSteps}[which];
      drawSteps(steps, trace, bits, out);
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

  function tieText(trace) {
    if (trace.decoder === 'reed') {
      const tied = [];
      for (const step of trace.degrees) {
        for (const v of step.votes) {
          if (v.tied) {
            tied.push(`${v.monomial} (stepen ${step.degree}, ${v.ones} sreshtu ${v.zeros})`);
          }
        }
      }
      if (trace.constant && trace.constant.tied) {
        tied.push(`svobodniya chlen (${trace.constant.ones} sreshtu ${trace.constant.zeros})`);
      }
      return `ravenstvo na glasovete pri ${tied.join(', ')}`;
    }
    if (trace.decoder === 'second-type') {
      return `${trace.levels.positions.undecided} pozitsii ostanaha neresheni`;
    }
    return `ravenstvo na nai-golemite stoynosti: ${trace.largest.value} pri ${trace.largest.place} ` +
        `i ${trace.second.value} pri ${trace.second.place}`;
  }

  function bar(parts) {
    const total = parts.reduce((s, [, v]) => s + v, 0) || 1;
    return '<div class="wb-bar" aria-hidden="true">' +
        parts.map(([cls, v]) => `<span class="${cls}" style="width:${(100 * v / total).toFixed(2)}%"></span>`).join('') +
        '</div>';
  }

  // Reed: degree by degree, a row per monomial; the word each degree votes on is the received
  // word for the highest and the word after the degree above for the others.
  function reedSteps(box, trace, received, out) {
    const m = trace.m;
    let html = '<h3>Stapkite na dekodiraneto na Rid</h3><p class="wb-note">Za vseki monom: proverochnite sumi, ' +
        'ravni na 1, sreshtu tezi, ravni na 0; mnozinstvoto reshava koefitsienta. Kliknete monom za negovite sumi.</p>';
    const grids = [];  // the word each degree voted on
    let before = received;
    trace.degrees.forEach((step, s) => {
      grids.push(before);
      const sums = 1 << (m - step.degree);
      html += `<details class="wb-degree" open data-step="${s}"><summary>Stepen ${step.degree}: ` +
          `${step.votes.length} monoma, po ${sums} proverochni sumi</summary>` +
          '<table class="wb-votes"><thead><tr><th>monom</th><th>glasove</th><th>1 / 0</th><th>reshenie</th></tr></thead><tbody>';
      for (const v of step.votes) {
        html += `<tr class="${v.tied ? 'tie' : ''}"><td><button type="button" class="mono" data-step="${s}" ` +
            `data-monomial="${v.monomial}" aria-expanded="false">${v.monomial}</button></td>` +
            `<td class="bar">${bar([['ones', v.ones], ['zeros', v.zeros]])}</td>` +
            `<td>${v.ones} / ${v.zeros}</td><td>${v.tied ? 'ravenstvo' : v.decision}</td></tr>`;
      }
      html += '</tbody></table><div class="wb-sums-box"></div>';
      if (step.word_after) {
        html += `<p class="wb-note">Dumata sled stepenta (izvadeni monomite, reshili 1):</p>` +
            gridHtml(step.word_after, null, true, `Dumata sled stepen ${step.degree}`);
        before = step.word_after;
      }
      html += '</details>';
    });
    if (trace.constant) {
      const c = trace.constant;
      html += `<h4>Svobodniyat chlen</h4><p>${c.ones} edinitsi sreshtu ${c.zeros} nuli: ` +
          `${c.tied ? 'ravenstvo' : c.decision}</p>${bar([['ones', c.ones], ['zeros', c.zeros]])}`;
    }
    box.innerHTML = html;
    // A monomial's check sums, and their positions on the word its degree voted on. (The box
    // is drawn again for every word: one handler, the last word's.)
    box.onclick = (event) => {
      const button = event.target.closest('button.mono');
      if (!button) {
        return;
      }
      const degree = button.closest('details');
      const sumsBox = degree.querySelector('.wb-sums-box');
      const open = button.getAttribute('aria-expanded') === 'true';
      for (const b of box.querySelectorAll('button.mono[aria-expanded="true"]')) {
        b.setAttribute('aria-expanded', 'false');
      }
      for (const s of box.querySelectorAll('.wb-sums-box')) {
        s.textContent = '';
      }
      if (open) {
        return;
      }
      button.setAttribute('aria-expanded', 'true');
      const step = Number(button.dataset.step);
      const word = grids[step];
      const sums = JSON.parse(api.checkSums(m, button.dataset.monomial));
      const highlight = (positions) => {
        const set = new Map(positions.map((p) => [p, 'hl']));
        target.innerHTML = gridHtml(word, set, false, `Dumata, glasuvala na stepen ${trace.degrees[step].degree}`);
      };
      const list = element('div', {class: 'wb-sums', role: 'list',
                                   'aria-label': `Proverochnite sumi na ${button.dataset.monomial}`});
      sums.forEach((positions, i) => {
        const value = positions.reduce((x, p) => x ^ Number(word[p]), 0);
        const item = element('button', {type: 'button', role: 'listitem', 'aria-pressed': String(i === 0),
                                        text: `${positions.join('+')} = ${value}`});
        item.addEventListener('click', () => {
          for (const b of list.children) {
            b.setAttribute('aria-pressed', String(b === item));
          }
          highlight(positions);
        });
        list.append(item);
      });
      const target = element('div');
      sumsBox.append(element('p', {class: 'wb-note', text: `${button.dataset.monomial}: ${sums.length} proverochni sumi ` +
                                                           '(pozitsiite, koito sabira vsyaka); pokazani na dumata, na koyato glasuva stepenta.'}),
                     list, target, element('div', {html: legendHtml([['hl', 'pozitsiite na izbranata suma']])}));
      highlight(sums[0] || []);
    };
  }

  function secondSteps(box, trace) {
    const levels = [['two_flats', '2-ravnini'], ['pairs', 'dvoyki'], ['positions', 'pozitsii']];
    let html = '<h3>Stapkite na dekodiraneto ot vtori tip</h3><p class="wb-note">Broyat na reshenite 0, 1 i ' +
        'nereshenite na vsyako nivo. Kliknete popravena pozitsia za glasovete na dvoykite s neya.</p>' +
        '<div class="wb-table-box"><table class="wb-table"><thead><tr><th>nivo</th><th>resheni 0</th><th>resheni 1</th>' +
        '<th>neresheni</th><th>obshto</th></tr></thead><tbody>';
    for (const [key, name] of levels) {
      const l = trace.levels[key];
      html += `<tr><td>${name}</td><td>${l.zero}</td><td>${l.one}</td><td>${l.undecided}</td>` +
          `<td>${l.zero + l.one + l.undecided}</td></tr>`;
    }
    html += '</tbody></table></div><h4>Popraveni pozitsii</h4>';
    if (trace.corrected.length === 0) {
      html += '<p class="wb-note">Nyama.</p>';
    }
    html += '<div class="wb-row">' + trace.corrected.map((c, i) =>
        `<button type="button" class="quiet" data-i="${i}" aria-expanded="false">pozitsia ${c.position}</button>`).join('') +
        '</div><div class="wb-pairs"></div>';
    box.innerHTML = html;
    const pairs = box.querySelector('.wb-pairs');
    box.onclick = (event) => {
      const button = event.target.closest('button[data-i]');
      if (!button) {
        return;
      }
      for (const b of box.querySelectorAll('button[data-i]')) {
        b.setAttribute('aria-expanded', String(b === button));
      }
      const c = trace.corrected[Number(button.dataset.i)];
      pairs.innerHTML = `<p>Pozitsia ${c.position}: ot dvoykite s neya ${c.ones} reshiha 1, ${c.zeros} reshiha 0, ` +
          `${c.undecided} ostanaha neresheni.</p>` +
          bar([['ones', c.ones], ['zeros', c.zeros], ['undecided', c.undecided]]);
    };
  }

  // The place of a peak from its text ("v1+v3", "0"): bit m - i set for vi.
  function placeIndex(m, text) {
    let place = 0;
    for (const match of String(text).matchAll(/v(\d+)/g)) {
      place |= 1 << (m - Number(match[1]));
    }
    return place;
  }

  function hadamardSteps(box, trace, received) {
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

  // --- The simulation --------------------------------------------------------------------
  function buildSim(panel) {
    const r = numberInput(2, 0, 10, 'r');
    const m = numberInput(5, 1, 10, 'm');
    const checks = [['Rid', 1, true], ['vtori tip', 2, true], ['Adamar', 4, false]].map(([name, bit, on]) => {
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
    let chart = null;
    const kNames = {reed: 'Rid', 'second-type': 'vtori tip', hadamard: 'Adamar'};

    function csvText() {
      return header + '\n' + rows.map((row) => row.join(',') + '\n').join('');
    }
    function draw() {
      const columns = header.split(',');
      const at = (name) => columns.indexOf(name);
      const decoders = [...new Set(rows.map((row) => row[at('decoder')]))];
      const xs = job.points.slice(0, Math.max(1, ...rows.map((row) => job.points.indexOf(Number(row[at('param')])) + 1)));
      const positive = (v) => (v > 0 ? v : null);  // a log scale shows no zero
      const data = [xs];
      const series = [{label: job.channel === 1 ? 'Eb/N0 (dB)' : 'p'}];
      const colours = ['#1f5fa8', '#c5221f', '#1e8e3e'];
      decoders.forEach((decoder, d) => {
        const of = (name, f = Number) => xs.map((x) => {
          const row = rows.find((rw) => rw[at('decoder')] === decoder && Number(rw[at('param')]) === x);
          return row ? positive(f(row, at(name))) : null;
        });
        const value = (row, i) => Number(row[i]);
        const rate = (row, i) => Number(row[i]) / Number(row[at('words')]);
        const stroke = colours[d % colours.length];
        const name = kNames[decoder] || decoder;
        data.push(of('wer', value), of('wer_low', value), of('wer_high', value), of('ber', value),
                  of('detected_failures', rate), of('undetected_errors', rate));
        series.push({label: `WER ${name}`, stroke, width: 2, points: {show: true}},
                    {label: `WER dolna granitsa ${name}`, stroke, width: 1, dash: [3, 3]},
                    {label: `WER gorna granitsa ${name}`, stroke, width: 1, dash: [3, 3]},
                    {label: `BER ${name}`, stroke, width: 1.5, dash: [8, 4], points: {show: true}},
                    {label: `otkriti otkazi ${name}`, stroke, width: 1, dash: [1, 3], show: false},
                    {label: `neotkriti greshki ${name}`, stroke, width: 1, dash: [6, 2, 1, 2], show: false});
      });
      // Decoders with the same word error counts draw one WER curve over the other: say so.
      const same = [];
      for (let a = 0; a < decoders.length; ++a) {
        for (let b = a + 1; b < decoders.length; ++b) {
          if (JSON.stringify(data[1 + 6 * a]) === JSON.stringify(data[1 + 6 * b])) {
            same.push(`${kNames[decoders[a]] || decoders[a]} i ${kNames[decoders[b]] || decoders[b]}`);
          }
        }
      }
      sameNote.textContent = same.length ? `WER na ${same.join(', ')} savpadat (krivite im se pokrivat).` : '';
      const width = Math.max(260, Math.min(plot.clientWidth || 600, 900));
      if (chart) {
        chart.destroy();
      }
      chart = new uPlot({width, height: Math.round(width * 0.6), series,
                         scales: {x: {time: false}, y: {distr: 3, log: 10}},
                         axes: [{label: job.channel === 1 ? 'Eb/N0 (dB)' : 'p'},
                                {label: 'chestota na greshkite', size: 60,
                                 values: (u, splits) => splits.map((v) => (v == null ? '' : v >= 0.01 ? String(+v.toPrecision(2)) : v.toExponential(0)))}],
                         legend: {live: false}}, data, plot);
      table.innerHTML = '<table class="wb-table"><caption class="wb-note">Redovete na CSV</caption><thead><tr>' +
          ['decoder', 'param', 'words', 'word_errors', 'detected_failures', 'undetected_errors', 'wer', 'wer_low',
           'wer_high', 'ber'].map((c) => `<th>${c}</th>`).join('') + '</tr></thead><tbody>' +
          rows.map((row) => '<tr>' + ['decoder', 'param', 'words', 'word_errors', 'detected_failures',
                                      'undetected_errors', 'wer', 'wer_low', 'wer_high', 'ber']
              .map((c) => `<td>${escapeHtml(row[at(c)])}</td>`).join('') + '</tr>').join('') + '</tbody></table>';
      state.csv = csvText();
      if (download.href) {
        URL.revokeObjectURL(download.href);
      }
      download.href = URL.createObjectURL(new Blob([state.csv], {type: 'text/csv'}));
      download.hidden = false;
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
      if (!(mm >= 1 && mm <= 10 && rr >= 0 && rr <= mm)) {
        fault.textContent = 'm e ot 1 do 10, a r ot 0 do m.';
        return;
      }
      if (decoders.length === 0) {
        fault.textContent = 'Izberete pone edin dekoder.';
        return;
      }
      for (const [name, bit] of decoders) {
        const text = api.decoderFault({1: 0, 2: 1, 4: 2}[bit], rr, mm);
        if (text) {
          fault.textContent = `Dekoderat ${name} ne dekodira RM(${rr},${mm}) (${text}).`;
          return;
        }
      }
      const parsed = JSON.parse(api.points(points.value));
      if (parsed.column !== undefined) {
        fault.textContent = `Tochkite ne se chetat na myasto ${parsed.column}: ${parsed.message}.`;
        return;
      }
      const ch = Number(channel.value);
      if (ch === 0 && parsed.points.some((p) => p < 0 || p > 1)) {
        fault.textContent = 'p e ot 0 do 1.';
        return;
      }
      const maxWords = integer(words) || 0;
      const targetErrors = integer(target) || 0;
      if (maxWords <= 0 && targetErrors <= 0) {
        fault.textContent = 'Zadayte dumi na tochka ili tsel greshki.';
        return;
      }
      job = {id: (job ? job.id : 0) + 1, r: rr, m: mm, decoders: decoders.reduce((s, [, bit]) => s | bit, 0),
             channel: ch, points: parsed.points, seed: Math.max(0, integer(seed) || 0), maxWords, targetErrors,
             blocksPerStep: 2};
      if (!worker) {
        worker = new Worker(URL.createObjectURL(new Blob([programText, '\n', workerText],
                                                         {type: 'text/javascript'})));
        worker.onmessage = onMessage;
      }
      rows = [];
      header = '';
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
  }

  // --- Building the tools ----------------------------------------------------------------
  const tools = {};
  state.tools = tools;
  // The tools are drawn at once; their first answers come when the program has started.
  tools.poly = buildPoly($('wb-poly'));
  tools.anf = buildAnf($('wb-anf'));
  tools.params = buildParams($('wb-params'));
  tools.reed = buildDecoder($('wb-reed'), 'reed');
  tools.second = buildDecoder($('wb-second'), 'second');
  tools.hadamard = buildDecoder($('wb-hadamard'), 'hadamard');
  buildSim($('wb-sim'));
  state.drawnAt = performance.now();
  started.then(() => {
    tools.poly();
    tools.anf();
    tools.params();
    state.ready = true;
    state.readyAt = performance.now();
  });
})();
