// The page around the program: a terminal from xterm.js, the keys handed to the program as
// bytes, its output written to the terminal, and a new run after the program has ended.
(function () {
  'use strict';
  const kMinColumns = 80;
  const kNoByte = -1;
  const kResized = -2;

  const term = new Terminal({convertEol: true, cols: kMinColumns, rows: 30, scrollback: 1000,
                             fontFamily: 'monospace', fontSize: 15});
  const fit = new FitAddon.FitAddon();
  term.loadAddon(fit);
  term.open(document.getElementById('terminal'));
  window.rmcodesTerminal = term;  // the tests read its buffer
  const ended = document.getElementById('ended');
  const again = document.getElementById('again');

  // Bytes typed and not yet read, and a resize not yet seen by the program.
  const queued = [];
  let resized = false;
  let waiting = null;  // resolves the program's wait for a byte
  let running = false;
  const encoder = new TextEncoder();

  function next() {
    if (resized) {
      resized = false;
      return kResized;
    }
    return queued.length > 0 ? queued.shift() : kNoByte;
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
    wake();
  });

  function fitToWindow() {
    const proposed = fit.proposeDimensions();
    if (!proposed) {
      return;
    }
    const cols = Math.max(kMinColumns, proposed.cols);
    const rows = Math.max(24, proposed.rows);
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

  const program = createRmcodes({
    rmcodesTakeByte: next,
    rmcodesWaitByte: (timeoutMs) => new Promise((resolve) => {
      const now = next();
      if (now !== kNoByte) {
        resolve(now);
        return;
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
          resolve(kNoByte);
        }, timeoutMs);
      }
    }),
    rmcodesWrite: (bytes) => term.write(bytes),
    rmcodesColumns: () => term.cols,
  });

  async function start() {
    running = true;
    queued.length = 0;
    resized = false;
    ended.textContent = '';
    again.hidden = true;
    const module = await program;
    const status = await module.ccall('rmcodes_run', 'number', [], [], {async: true});
    running = false;
    ended.textContent = 'Programata zavarshi' + (status === 0 ? '' : ' s kod ' + status) +
        '. Natisnete klavish ili "Nov start", za da zapochne otnovo.';
    again.hidden = false;
  }

  again.addEventListener('click', () => {
    start();
    term.focus();
  });
  fitToWindow();
  term.focus();
  start();
})();
