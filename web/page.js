// SPDX-License-Identifier: MIT
// The page around the program: a terminal from xterm.js, the keys handed to the program as
// bytes, its output written to the terminal, its notes on the status line, and a new run
// after the program has ended. The page keeps the browser's ways: the clipboard keys, Tab
// out of the terminal, the screen reader, the phone, dark mode and print.
(function () {
  'use strict';
  const kMinColumns = 42;  // the main menu's widest line
  const kMinRows = 6;
  const kFontSizes = [15, 14, 13, 12, 11, 10];  // the first that gives kMinColumns is used
  // The screens' result lines, whose value "Kopirai rezultata" copies (the screens' own texts).
  const kResult = /^(?:Vektorut e uspeshno dekodiran|Vektorut na polinoma e|Polinomut e): (.+)$/;

  const lightTheme = {background: '#fcfcfa', foreground: '#1b1b1b', cursor: '#1b1b1b',
                      cursorAccent: '#fcfcfa', selectionBackground: '#9cc3f5',
                      scrollbarSliderBackground: 'rgba(0, 0, 0, 0.12)',
                      scrollbarSliderHoverBackground: 'rgba(0, 0, 0, 0.25)',
                      scrollbarSliderActiveBackground: 'rgba(0, 0, 0, 0.35)'};
  const darkTheme = {background: '#16181a', foreground: '#e8e8e3', cursor: '#e8e8e3',
                     cursorAccent: '#16181a', selectionBackground: '#3d5f8a',
                     scrollbarSliderBackground: 'rgba(255, 255, 255, 0.14)',
                     scrollbarSliderHoverBackground: 'rgba(255, 255, 255, 0.25)',
                     scrollbarSliderActiveBackground: 'rgba(255, 255, 255, 0.35)'};
  const dark = window.matchMedia('(prefers-color-scheme: dark)');

  Terminal.strings.promptLabel = 'Vhod na terminala';
  Terminal.strings.tooMuchOutput = 'Tvarde mnogo izhod za chetene';
  const term = new Terminal({
    convertEol: true, cols: 80, rows: 24, scrollback: 5000, fontFamily: 'monospace',
    fontSize: kFontSizes[0], theme: dark.matches ? darkTheme : lightTheme,
    screenReaderMode: true,
    // A clearing keeps the screen it clears in the scrollback, as if scrolled away.
    scrollOnEraseInDisplay: true,
    rightClickSelectsWord: false,
  });
  const fit = new FitAddon.FitAddon();
  term.loadAddon(fit);
  const box = document.getElementById('terminal');
  term.open(box);
  window.rmcodesTerminal = term;  // the tests read its buffer
  const ended = document.getElementById('ended');
  const again = document.getElementById('again');
  const copy = document.getElementById('copy');
  const notes = document.getElementById('notes');
  const spoken = document.getElementById('spoken');
  const focusHint = document.getElementById('focus-hint');

  dark.addEventListener('change', () => {
    term.options.theme = dark.matches ? darkTheme : lightTheme;
  });

  // Keys typed and not yet read: bytes, and the mark that an Esc before it stood alone; a
  // resize not yet seen by the program. The codes for what is not a byte come from the
  // program when it starts (it defines them).
  const kLoneEscape = {};
  const queued = [];
  let codes = null;
  let resized = false;
  let redrawing = false;  // the program is drawing the screen again after a resize
  let waiting = null;  // resolves the program's wait for a byte
  let running = false;
  const encoder = new TextEncoder();

  function next() {
    if (resized) {
      resized = false;
      redrawing = true;
      return codes.resized;
    }
    if (queued.length === 0) {
      return codes.noByte;
    }
    const got = queued.shift();
    return got === kLoneEscape ? codes.loneEscape : got;
  }

  function wake() {
    if (waiting !== null && (resized || queued.length > 0)) {
      const resolve = waiting;
      waiting = null;
      resolve(next());
    }
  }

  term.onData((data) => {
    if (!running) {
      start();  // any key after the end starts a new run
      return;
    }
    for (const byte of encoder.encode(data)) {
      queued.push(byte);
    }
    // The terminal sends a key's whole sequence at once, so an Esc alone is the Esc key:
    // the program need not wait to tell it from the start of a sequence.
    if (data === '\x1b') {
      queued.push(kLoneEscape);
    }
    wake();
  });

  // The browser's keys stay the browser's: the program ignores Tab, and the clipboard keys
  // would reach it as control bytes.
  term.attachCustomKeyEventHandler((event) => {
    if (event.key === 'Tab') {
      return false;  // focus moves on
    }
    const command = (event.ctrlKey || event.metaKey) && !event.altKey && !event.shiftKey;
    const key = event.key.toLowerCase();
    if (command && key === 'c' && term.hasSelection()) {
      if (event.type === 'keydown') {
        writeClipboard(term.getSelection());
      }
      return false;
    }
    if (command && key === 'v') {
      return false;  // the browser's paste event brings the text to the terminal
    }
    return true;
  });

  async function writeClipboard(text) {
    try {
      await navigator.clipboard.writeText(text);
      return true;
    } catch {
      // Without the clipboard's permission (an old browser, a page from disk in some), the
      // copy command still works on a selected text field.
      const field = document.createElement('textarea');
      field.value = text;
      field.setAttribute('readonly', '');
      field.style.position = 'fixed';
      field.style.opacity = '0';
      document.body.appendChild(field);
      field.select();
      const done = document.execCommand('copy');
      field.remove();
      return done;
    }
  }

  // The screen's logical lines (wrapped rows joined) from absolute row `from` to row `to`,
  // each with the row it starts on.
  function logicalLines(from, to) {
    const buffer = term.buffer.active;
    const lines = [];
    for (let i = Math.max(0, from); i <= to && i < buffer.length; ++i) {
      const line = buffer.getLine(i);
      const text = line.translateToString(true);
      if (line.isWrapped && lines.length > 0) {
        lines[lines.length - 1].text += text;
      } else {
        lines.push({row: i, text});
      }
    }
    return lines.map((l) => ({row: l.row, text: l.text.replace(/\s+$/, '')}));
  }

  function lastResult() {
    const buffer = term.buffer.active;
    const lines = logicalLines(0, buffer.length - 1);
    for (let i = lines.length - 1; i >= 0; --i) {
      const match = kResult.exec(lines[i].text);
      if (match) {
        return match[1];
      }
    }
    return null;
  }

  copy.addEventListener('click', async () => {
    const value = lastResult();
    if (value === null) {
      showStatus('Oshte niama rezultat za kopirane.');
      return;
    }
    const done = await writeClipboard(value);
    showStatus(done ? 'Kopirano: ' + (value.length > 40 ? value.slice(0, 40) + '...' : value)
                    : 'Kopiraneto ne uspia; markiraite rezultata i natisnete Ctrl+C.');
  });

  // A status belongs to the screen it came with: the next clearing after a wait for a key
  // takes it away (a clearing right after a note is the screen the noted line led to).
  let waits = 0;
  let statusWait = 0;
  function showStatus(text) {
    notes.textContent = text;
    statusWait = waits;
  }

  // The screen reader hears each new prompt and result line: when the program waits for a
  // key after writing a line end, the result lines since the last time and the cursor's line.
  let spokenFrom = 0;
  let newLines = false;
  function speak() {
    const buffer = term.buffer.active;
    const cursorRow = buffer.baseY + buffer.cursorY;
    const lines = logicalLines(spokenFrom, cursorRow);
    const said = lines.filter((l, i) => i === lines.length - 1 ? l.text !== '' : kResult.test(l.text));
    if (said.length > 0) {
      spoken.textContent = said.map((l) => l.text).join('\n');
    }
    spokenFrom = lines.length > 0 ? lines[lines.length - 1].row : cursorRow;
  }

  const kClear = encoder.encode('\x1b[2J');
  function clears(bytes) {
    for (let i = bytes.indexOf(kClear[0]); i >= 0; i = bytes.indexOf(kClear[0], i + 1)) {
      if (kClear.every((b, j) => bytes[i + j] === b)) {
        return true;
      }
    }
    return false;
  }

  // Redrawing after a resize clears the screen without keeping it: the screen is already in
  // the scrollback, and a second copy would follow every turn of a phone.
  function write(bytes) {
    if (bytes.includes(0x0a) || bytes.includes(0x1b)) {
      newLines = true;
    }
    if (!redrawing && statusWait < waits && clears(bytes)) {
      notes.textContent = '';
    }
    if (redrawing) {
      redrawing = false;
      term.write('', () => { term.options.scrollOnEraseInDisplay = false; });
      term.write(bytes, () => { term.options.scrollOnEraseInDisplay = true; });
      return;
    }
    term.write(bytes);
  }

  function fontFits(size) {
    term.options.fontSize = size;
    const proposed = fit.proposeDimensions();
    return proposed && proposed.cols >= kMinColumns ? proposed : null;
  }

  function fitToWindow() {
    let proposed = null;
    for (const size of kFontSizes) {
      proposed = fontFits(size);
      if (proposed) {
        break;
      }
    }
    proposed = proposed || fit.proposeDimensions();
    if (!proposed) {
      return;
    }
    const cols = Math.max(kMinColumns, proposed.cols);
    const rows = Math.max(kMinRows, proposed.rows);
    if (cols !== term.cols || rows !== term.rows) {
      term.resize(cols, rows);
    }
  }
  term.onResize(() => {
    if (running) {
      resized = true;
      wake();
    }
  });
  window.addEventListener('resize', fitToWindow);
  new ResizeObserver(fitToWindow).observe(box);

  // Keys go nowhere while the terminal lacks the focus: say so, and take a tap as a way in
  // (it also brings up a phone's keyboard).
  function showFocus() {
    focusHint.hidden = document.activeElement === term.textarea;
  }
  term.textarea.addEventListener('focus', showFocus);
  term.textarea.addEventListener('blur', showFocus);
  focusHint.addEventListener('click', () => term.focus());
  document.getElementById('terminal-box').addEventListener('click', () => {
    if (!term.hasSelection()) {
      term.focus();
    }
  });

  const program = createRmcodes({
    rmcodesStart: (given) => {
      codes = given;
    },
    rmcodesTakeByte: next,
    rmcodesWaitByte: (timeoutMs) => new Promise((resolve) => {
      const now = next();
      if (now !== codes.noByte) {
        resolve(now);
        return;
      }
      if (timeoutMs < 0) {
        ++waits;
      }
      if (timeoutMs < 0 && newLines) {
        newLines = false;
        term.write('', speak);  // once the terminal holds what was written
      }
      let timer = null;
      waiting = (value) => {
        if (timer !== null) {
          clearTimeout(timer);
        }
        resolve(value);
      };
      if (timeoutMs >= 0) {
        timer = setTimeout(() => {
          waiting = null;
          resolve(codes.noByte);
        }, timeoutMs);
      }
    }),
    rmcodesWrite: write,
    rmcodesNote: (text) => showStatus(text.trim()),
    rmcodesColumns: () => term.cols,
  });

  async function start() {
    running = true;
    queued.length = 0;
    resized = false;
    ended.textContent = '';
    again.hidden = true;
    notes.textContent = '';
    const module = await program;
    const status = await module.ccall('rmcodes_run', 'number', [], [], {async: true});
    running = false;
    ended.textContent = 'Programata zavarshi' + (status === 0 ? '' : ' s kod ' + status) +
        '. Natisnete klavish v terminala ili "Nov start", za da zapochne otnovo.';
    again.hidden = false;
  }

  again.addEventListener('click', () => {
    start();
    term.focus();
  });
  document.getElementById('version').textContent = document.documentElement.dataset.version;
  fitToWindow();
  term.focus();
  showFocus();
  start();
})();
