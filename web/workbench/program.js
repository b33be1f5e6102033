// SPDX-License-Identifier: MIT
// The workbench's program (the codes library built to WebAssembly, inlined in the page as
// text): started once, its functions bound as `api` and its limits as `limits` (null until it
// has started; `started` resolves then). Every call takes and returns text; JSON answers are
// parsed by the caller. The faults it gives carry a code, worded here in the page's language.
export const programText = document.getElementById('workbench-program').textContent;

export let api = null;
// What the fields take: {decoders: [{name, m: [least, most], r: [least, most]}] by decoder
// number, polynomial_m, vector_m, params_m: [least, most], points: the most points of a run,
// simulation: {most, names, list_sizes, ensemble_sizes, lists, ensembles, ensemble_lists}, the
// decoders a simulation runs by their names}.
export let limits = null;
export const started = new Function(`${programText}\nreturn createWorkbench;`)()().then((module) => {
  const fn = (name, args) => module.cwrap(name, 'string', args);
  api = {
    trace: fn('rm_trace', ['number', 'number', 'number', 'string', 'number']),
    walsh: fn('rm_walsh', ['number', 'string']),
    decoderFault: fn('rm_decoder_fault', ['number', 'number', 'number']),
    simDecodersFault: fn('rm_sim_decoders_fault', ['number', 'number', 'string']),
    codeword: fn('rm_codeword', ['number', 'number', 'number']),
    vector: fn('rm_vector', ['number', 'string']),
    polynomial: fn('rm_polynomial', ['string']),
    params: fn('rm_params', ['number']),
    search: fn('rm_search', ['number']),
    points: fn('rm_points', ['string']),
    pointCanErr: fn('rm_point_can_err', ['number', 'number', 'number', 'number']),
    softSend: fn('rm_soft_send', ['number', 'number', 'number', 'number']),
    softDecode: fn('rm_soft_decode', ['number', 'number', 'string', 'string']),
    codeMatrices: fn('rm_code_matrices', ['number', 'number']),
    encode: fn('rm_encode', ['number', 'number', 'number', 'string']),
    weights: fn('rm_weights', ['number', 'number']),
    flat: fn('rm_flat', ['number', 'number', 'number']),
    split: fn('rm_split', ['number', 'number', 'string']),
    unionBound: fn('rm_union_bound', ['number', 'number', 'number', 'string']),
  };
  limits = JSON.parse(module.cwrap('rm_limits', 'string', [])());
});

// Codes {m: [least, most], r: [least, most]} in words: "RM(2,m), m ot 3 do 9".
function rangesText({m, r}) {
  return r[0] === r[1] ? `RM(${r[0]},m), m ot ${m[0]} do ${m[1]}`
                       : `RM(r,m), m ot ${m[0]} do ${m[1]}, r ot ${r[0]} do m`;
}
// The codes a decoder (by number) decodes, in words.
export const codesText = (decoder) => rangesText(limits.decoders[decoder]);

// The words of a fault the program gives ({code, detail}, and a decoder's codes); context.m
// the polynomial's m, or context.r, context.m the simulated code and context.label(name) a
// decoder's words.
const kFaults = {
  // A polynomial that cannot be read.
  'missing-before-plus': () => "lipsva term pred '+'",
  'missing-after-plus': () => "lipsva term sled '+'",
  'empty': () => 'polinomat e prazen',
  'after-term': (d) => `${d} ne mozhe da sledva promenliva ili konstanta v term`,
  'variable-after-constant': () => 'promenliva ne mozhe da sledva konstanta v term',
  'variable-number': () => "sled 'v' tryabva da ima nomer na promenliva",
  'not-a-variable': (d, context) => `${d} ne e promenliva ot v1..v${context.m}`,
  'leading-zero': (d) => `${d}: nomerat na promenliva ne zapochva s 0`,
  'no-place': (d) => `${d} nyama myasto v polinom`,
  // A message of a code: bits, or a polynomial of degree at most r.
  'not-a-bit': (d) => `${d} ne e bit`,
  'bit-count': (d) => `saobshtenieto tryabva da ima ${d} bita`,
  'degree-above-r': (d, context) => `term ot stepen ${d}, a saobshteniyata na koda sa ot stepen do ${context.r}`,
  // The points of a simulation.
  'range-parts': () => 'intervalat ima tri chasti, nachalo:stapka:krai',
  'not-a-number': (d) => `ne e desetichno chislo: '${d}'`,
  'range-digits': () => 'chislata na intervala imat tvarde mnogo tsifri zaedno',
  'range-order': () => 'intervalat iska stapka > 0 i nachalo <= krai',
  'too-many-points': (d) => `poveche ot ${d} tochki`,
  'repeated-point': (d) => `tochkata ${d} e dadena dvazhdi`,
  'below-doubles': (d) => `'${d}' e pod nai-malkoto chislo s plavashta zapetaya, 4.9e-324`,
  // The decoders of a simulation.
  'no-decoder': () => 'izberete pone edin dekoder',
  'too-many-decoders': (d) => `izberete nai-mnogo ${d} dekodera`,
  'not-a-decoder': (d) => `'${d}' ne e dekoder`,
  'decoder-twice': (d, context) => `dekoderat ${context.label(d)} e izbran dvazhdi`,
  'decoder-codes': (d, context, fault) =>
    `dekoderat ${context.label(d)} ne dekodira RM(${context.r},${context.m}): toy dekodira ${rangesText(fault)}`,
  // ML searches the cosets of RM(1,m) only where they are few: its codes are no range of m and r.
  'ml-cosets': (d, context, fault) =>
    `dekoderat ${context.label(d)} ne dekodira RM(${context.r},${context.m}): toy dekodira RM(r,m) s ` +
    `k - m - 1 <= ${fault.leader_bits} (vsyako r pri m <= 4, RM(2,5), RM(3,5), RM(2,6))`,
};
export function faultText(fault, context = {}) {
  const words = kFaults[fault.code];
  return words ? words(fault.detail, context, fault) : `nepoznata greshka "${fault.code}"`;
}

