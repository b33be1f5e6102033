// SPDX-License-Identifier: MIT
// The workbench's program (the codes library built to WebAssembly, inlined in the page as
// text): started once, its functions bound as `api` (null until it has started; `started`
// resolves then). Every call takes and returns text; JSON answers are parsed by the caller.
export const programText = document.getElementById('workbench-program').textContent;

export let api = null;
export const started = new Function(`${programText}\nreturn createWorkbench;`)()().then((module) => {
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
    softSend: fn('rm_soft_send', ['number', 'number', 'number', 'number']),
    softDecode: fn('rm_soft_decode', ['number', 'number', 'string']),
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
export function polynomialFault(message) {
  for (const [pattern, words] of kPolynomialFaults) {
    if (pattern.test(message)) {
      return message.replace(pattern, words);
    }
  }
  return message;
}
