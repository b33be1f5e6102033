// SPDX-License-Identifier: MIT
// The simulation's worker: the workbench's program (its text comes first in this worker)
// runs the points one after the other in slices of about kSliceMs, looking between them for
// a stop message; the progress goes out at most every kProgressMs. Each finished point is sent
// as its CSV rows, the same as rmcodes-lab simulate writes for the same arguments and seed.
/* global createWorkbench */
'use strict';
// A slice long enough that the wait for the next task (a timer is clamped to about 4 ms once
// nested) costs a few per cent, short enough that a stop is seen within a fiftieth of a second.
const kSliceMs = 25;
const kProgressMs = 250;
let program = null;
let run = null;  // the run going on: {id, stopped}
const started = createWorkbench().then((module) => {
  program = {
    begin: module.cwrap('rm_sim_begin', null, ['number', 'number', 'string', 'number', 'number',
                                               'number', 'number', 'number', 'number']),
    step: module.cwrap('rm_sim_step', 'number', ['number']),
    rows: module.cwrap('rm_sim_rows', 'string', []),
    header: module.cwrap('rm_sim_header', 'string', []),
    pointsClear: module.cwrap('rm_sim_points_clear', null, []),
    pointsAdd: module.cwrap('rm_sim_points_add', null, ['number']),
  };
});

// The next task: a message to itself, which no browser clamps the way it clamps timers.
const channel = new MessageChannel();
const waiting = [];
channel.port1.onmessage = () => waiting.shift()();
const pause = () => new Promise((resolve) => {
  waiting.push(resolve);
  channel.port2.postMessage(null);
});

async function simulate(job) {
  await started;
  const current = {id: job.id, stopped: false};
  run = current;
  const header = program.header();
  const words = header.split(',').indexOf('words');  // the same column for every decoder
  const wordsOf = (rows) => Number(rows.split('\n')[0].split(',')[words]);
  postMessage({type: 'header', id: job.id, header});
  // The whole list first: every row names the run by its points, as the lab's do.
  program.pointsClear();
  job.points.forEach((p) => program.pointsAdd(p));
  let reported = performance.now();
  for (let point = 0; point < job.points.length; ++point) {
    program.begin(job.r, job.m, job.decoders, job.channel, job.points[point], job.seed, point,
                  job.maxWords, job.targetErrors);
    // Blocks a step: doubled while a step takes less than a tenth of a slice, so a slice is a
    // few steps whatever a block costs.
    let blocks = 1;
    let done = false;
    while (!done) {
      const sliceEnd = performance.now() + kSliceMs;
      let now = performance.now();
      while (!done && now < sliceEnd) {
        const before = now;
        done = program.step(blocks) === 1;
        now = performance.now();
        if (now - before < kSliceMs / 10 && blocks < 1 << 20) {
          blocks *= 2;
        }
      }
      if (!done) {
        if (now - reported >= kProgressMs) {
          reported = now;
          postMessage({type: 'progress', id: job.id, point, words: wordsOf(program.rows())});
        }
        await pause();
        if (current.stopped) {
          postMessage({type: 'stopped', id: job.id, point, rows: program.rows()});
          return;
        }
      }
    }
    postMessage({type: 'point', id: job.id, point, rows: program.rows()});
    await pause();
    if (current.stopped) {
      postMessage({type: 'stopped', id: job.id, point: point + 1, rows: ''});
      return;
    }
  }
  postMessage({type: 'done', id: job.id});
}

onmessage = (event) => {
  const message = event.data;
  if (message.type === 'run') {
    simulate(message.job);
  } else if (message.type === 'stop' && run !== null && run.id === message.id) {
    run.stopped = true;
  }
};
