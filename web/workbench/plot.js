// SPDX-License-Identifier: MIT
// The simulation's plot and table: the word error rate with its bounds, the bit error rate
// and (hidden at first) the detected failures and undetected errors per decoder against the
// channel's parameter, on a log scale; the CSV's rows as a table below.
/* global uPlot */
import {escapeHtml} from './dom.js';

const kNames = {reed: 'Rid', 'second-type': 'vtori tip', hadamard: 'Adamar', 'soft-reed': 'meko Rid',
                recursive: 'rekursiven', ml: 'ML', bound: 'granitsa na obedinenieto (ML)'};
const kColours = ['#1f5fa8', '#c5221f', '#1e8e3e', '#8e44ad', '#b36b00', '#00838f'];
const kTableColumns = ['decoder', 'param', 'words', 'word_errors', 'detected_failures', 'undetected_errors',
                       'wer', 'wer_low', 'wer_high', 'ber'];

// The run's rows so far (arrays of the CSV's fields, their names in header) drawn into plot
// (the chart replaced), the note on curves that coincide into sameNote, the table into table.
// run: {channel, points}.
export function drawRun({plot, sameNote, table}, run, header, rows) {
  const columns = header.split(',');
  const at = (name) => columns.indexOf(name);
  const decoders = [...new Set(rows.map((row) => row[at('decoder')]))];
  const xs = run.points.slice(0, Math.max(1, ...rows.map((row) => run.points.indexOf(Number(row[at('param')])) + 1)));
  const positive = (v) => (v > 0 ? v : null);  // a log scale shows no zero
  const data = [xs];
  const series = [{label: run.channel === 1 ? 'Eb/N0 (dB)' : 'p'}];
  decoders.forEach((decoder, d) => {
    const of = (name, f = Number) => xs.map((x) => {
      const row = rows.find((rw) => rw[at('decoder')] === decoder && Number(rw[at('param')]) === x);
      return row ? positive(f(row, at(name))) : null;
    });
    const value = (row, i) => Number(row[i]);
    const rate = (row, i) => Number(row[i]) / Number(row[at('words')]);
    const stroke = kColours[d % kColours.length];
    const name = kNames[decoder] || decoder;
    data.push(of('wer', value), of('wer_low', value), of('wer_high', value), of('ber', value),
              of('detected_failures', rate), of('undetected_errors', rate));
    // The union bound: a dashed line, no points (it is no measurement).
    const bound = decoder === 'bound';
    series.push(bound ? {label: `WER ${name}`, stroke: '#555', width: 2, dash: [8, 5]}
                      : {label: `WER ${name}`, stroke, width: 2, points: {show: true}},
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
  plot.wbChart?.destroy();
  plot.wbChart = new uPlot({width, height: Math.round(width * 0.6), series,
                            scales: {x: {time: false}, y: {distr: 3, log: 10}},
                            axes: [{label: run.channel === 1 ? 'Eb/N0 (dB)' : 'p'},
                                   {label: 'chestota na greshkite', size: 60,
                                    values: (u, splits) => splits.map((v) => (v == null ? '' : v >= 0.01 ? String(+v.toPrecision(2)) : v.toExponential(0)))}],
                            legend: {live: false}}, data, plot);
  table.innerHTML = '<table class="wb-table"><caption class="wb-note">Redovete na CSV</caption><thead><tr>' +
      kTableColumns.map((c) => `<th>${c}</th>`).join('') + '</tr></thead><tbody>' +
      rows.filter((row) => row[at('decoder')] !== 'bound').map((row) => '<tr>' + kTableColumns.map((c) => `<td>${escapeHtml(row[at(c)])}</td>`).join('') + '</tr>')
          .join('') + '</tbody></table>';
}
