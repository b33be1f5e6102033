// SPDX-License-Identifier: MIT
// The workbench: one tab per tool, every result computed by the codes library compiled into
// the page (program.js starts it from its text), the steps of each decoding drawn from the
// trace JSON that rmcodes-lab writes, and the simulation in a worker. The page build bundles
// this module and those it imports into one script of the page (tools/make-page.mjs).
//
// Adding a tab: write tools/<id>.js whose default export is {id, title, build(panel)}, and
// put it in kTools below, in the order of the tab strip. build fills the empty panel
// (#wb-<id>; its button is #wb-tab-<id>) and returns the tool's handle: first(), when
// present, gives its first answer once the program has started; the rest is for the tests
// (window.rmcodesWorkbench.tools[id]). The program's functions are in program.js, the grid
// of a word in grid.js, fields and answers in dom.js.
import {started} from './program.js';
import {state} from './state.js';
import {tabs, toolTabs} from './tabs.js';
import anf from './tools/anf.js';
import code from './tools/code.js';
import hadamard from './tools/hadamard.js';
import params from './tools/params.js';
import poly from './tools/poly.js';
import reed from './tools/reed.js';
import second from './tools/second.js';
import sim from './tools/sim.js';
import soft from './tools/soft.js';

const kTools = [poly, anf, params, code, reed, second, hadamard, soft, sim];

const $ = (id) => document.getElementById(id);
const faces = $('faces');
state.showFace = tabs($('face-tabs'), (button) => {
  faces.dataset.face = button.id === 'face-tab-workbench' ? 'workbench' : 'console';
  document.body.dataset.face = faces.dataset.face;
});
state.showTool = toolTabs($('wb-tabs'), $('wb-panels'), kTools);

// The tools are drawn at once; their first answers come when the program has started.
state.tools = {};
for (const tool of kTools) {
  state.tools[tool.id] = tool.build($(`wb-${tool.id}`));
}
state.drawnAt = performance.now();
started.then(() => {
  for (const handle of Object.values(state.tools)) {
    handle.first?.();
  }
  state.ready = true;
  state.readyAt = performance.now();
});
