// SPDX-License-Identifier: MIT
// Puts the page together: web/page.html with the terminal's script and style, the program
// (its wasm inside), the page's script and the workbench (web/workbench/main.js and the
// modules it imports, bundled into one script) inlined, into one HTML file that needs nothing
// else.
// Usage: node tools/make-page.mjs path/to/rmcodes_page.js path/to/rmcodes_workbench.js
//        path/to/rmcodes.html
import {execFileSync} from 'node:child_process';
import {readFileSync, writeFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';

const [programPath, workbenchPath, outputPath] = process.argv.slice(2);
const root = join(dirname(fileURLToPath(import.meta.url)), '..');
const modules = join(root, 'web', 'node_modules');
const read = (path) => readFileSync(path, 'utf8');
const esbuild = createRequire(join(modules, 'x'))('esbuild');

// The workbench's modules as one classic script (the page is opened from disk, where a
// module script could not import its neighbours), in a function of its own.
function workbench() {
  const built = esbuild.buildSync({entryPoints: [join(root, 'web', 'workbench', 'main.js')],
                                   bundle: true, format: 'iife', write: false, charset: 'utf8',
                                   legalComments: 'none', logLevel: 'warning'});
  return built.outputFiles[0].text;
}

// A script inlined in HTML must not close its own element early, and its source map comment
// would make a browser ask for a file that is not there.
const asScript = (text) =>
  text.replaceAll('</script', '<\\/script').replace(/^\/\/# sourceMappingURL=.*$/gm, '');

// The version in the footer: the commit the page was built from, and the day.
function version() {
  const day = new Date().toISOString().slice(0, 10);
  try {
    const commit = execFileSync('git', ['-C', root, 'describe', '--always', '--dirty'],
                                {stdio: ['ignore', 'pipe', 'ignore']}).toString().trim();
    return `${commit} (${day})`;
  } catch {
    return day;  // built outside a git checkout
  }
}

const pieces = {
  'version': version(),
  'xterm.css': read(join(modules, '@xterm/xterm/css/xterm.css')),
  'xterm.js': asScript(read(join(modules, '@xterm/xterm/lib/xterm.js'))),
  'addon-fit.js': asScript(read(join(modules, '@xterm/addon-fit/lib/addon-fit.js'))),
  'rmcodes.js': asScript(read(programPath)),
  'page.js': asScript(read(join(root, 'web', 'page.js'))),
  'uplot.css': read(join(modules, 'uplot/dist/uPlot.min.css')),
  'uplot.js': asScript(read(join(modules, 'uplot/dist/uPlot.iife.min.js'))),
  'workbench.css': read(join(root, 'web', 'workbench.css')),
  // The workbench's program and its worker are kept as text: the page starts the program from
  // it, and the worker is made of both.
  'workbench-program': asScript(read(workbenchPath)),
  'workbench-worker': asScript(read(join(root, 'web', 'workbench', 'worker.js'))),
  'workbench.js': asScript(workbench()),
};
let page = read(join(root, 'web', 'page.html'));
for (const [name, text] of Object.entries(pieces)) {
  const mark = `/*INLINE ${name}*/`;
  if (!page.includes(mark)) {
    throw new Error(`web/page.html has no place for ${name}`);
  }
  page = page.replace(mark, () => text);
}
writeFileSync(outputPath, page);
console.log(`${outputPath}: ${page.length} bytes`);
