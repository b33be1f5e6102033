// SPDX-License-Identifier: MIT
// What the workbench shows, kept where the page's tests and benchmark read it
// (window.rmcodesWorkbench): ready, the last trace, the simulation's CSV and whether it runs.
export const state = {ready: false, lastTrace: null, csv: '', readyAt: null};
window.rmcodesWorkbench = state;
