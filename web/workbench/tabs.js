// SPDX-License-Identifier: MIT
// A tab list: a click or the arrow keys, Home and End choose a tab (the chosen one alone in
// the Tab order); select(button) shows what it controls. Returns a chooser by button id.
const $ = (id) => document.getElementById(id);

export function tabs(list, select) {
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

// The tools' tab buttons and panels, in the order given: tool.id names them (#wb-tab-<id>,
// #wb-<id>), tool.title is the button's text; the first is shown.
export function toolTabs(list, panels, tools) {
  tools.forEach((tool, i) => {
    const button = document.createElement('button');
    button.type = 'button';
    button.setAttribute('role', 'tab');
    button.id = `wb-tab-${tool.id}`;
    button.setAttribute('aria-controls', `wb-${tool.id}`);
    button.setAttribute('aria-selected', String(i === 0));
    if (i > 0) {
      button.tabIndex = -1;
    }
    button.textContent = tool.title;
    const panel = document.createElement('div');
    panel.setAttribute('role', 'tabpanel');
    panel.id = `wb-${tool.id}`;
    panel.setAttribute('aria-labelledby', button.id);
    panel.dataset.tool = tool.id;
    panel.hidden = i > 0;
    list.append(button);
    panels.append(panel);
  });
  return tabs(list, (button) => {
    for (const panel of panels.querySelectorAll(':scope > [role="tabpanel"]')) {
      panel.hidden = panel.id !== button.getAttribute('aria-controls');
    }
  });
}
