// SPDX-License-Identifier: MIT
// Small pieces of the page the tools are made of: elements, labelled fields, an answer with
// its copy button, and the bits of a word as typed or pasted.
export function element(tag, attributes = {}, ...children) {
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
export function labelled(text, control) {
  control.id = control.id || `wb-field-${++fieldCount}`;
  return element('label', {for: control.id}, text, control);
}

export function numberInput(value, min, max, name) {
  return element('input', {type: 'number', value: String(value), min: String(min),
                           max: String(max), step: '1', inputmode: 'numeric', name});
}

// A select of sizes, the one given chosen.
export function sizeSelect(sizes, chosenSize, name, label) {
  const select = element('select', {name, 'aria-label': label},
                         ...sizes.map((size) => element('option', {value: String(size), text: String(size)})));
  select.value = String(sizes.includes(chosenSize) ? chosenSize : sizes[0]);
  return select;
}

export const integer = (input) => Number.parseInt(input.value, 10);

export const escapeHtml = (text) => String(text).replace(/[&<>"]/g,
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
export function answer(name, value, cls = '') {
  const output = element('output', {text: value, class: cls});
  const button = element('button', {type: 'button', class: 'quiet', text: 'Kopirai',
                                    'aria-label': `Kopirai: ${name}`});
  button.addEventListener('click', () => copyText(output.textContent, button));
  return element('div', {class: 'wb-answer'}, element('span', {text: name + ':'}), output, button);
}

// Digits typed or pasted: blanks and line ends are passed over, any other character is
// refused with its place in the word (the position it would take, from 0, as the positions
// of a word count).
export function readBits(text, most) {
  let bits = '';
  for (let i = 0; i < text.length; ++i) {
    const c = text[i];
    if (c === '0' || c === '1') {
      bits += c;
    } else if (!/\s/.test(c)) {
      return {bits, fault: `Znakat "${c}" na pozitsia ${bits.length} ne e 0 ili 1.`};
    }
  }
  if (bits.length > most) {
    return {bits, fault: `Dumata ima ${bits.length} pozitsii, poveche ot ${most}.`};
  }
  return {bits, fault: ''};
}
