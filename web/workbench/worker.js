// The simulation's worker: the workbench's program (its text comes first in this worker)
// runs the points one after the other, a few blocks at a time, so a stop message is seen
// between them. Each finished point is sent as its CSV rows, the same as rmcodes-lab
// simulate writes for the same arguments and seed.
/* global createWorkbench */
'use strict';
let program = null;
let run = null;  // the run going on: {id, stopped}
const started = createWorkbench().then((module) => {
  program = {
    begin: module.cwrap('rm_sim_begin', null, ['number', 'number', 'number', 'number', 'number',
                                               'number', 'number', 'number', 'number']),
    step: module.cwrap('rm_sim_step', 'number', ['number']),
    rows: module.cwrap('rm_sim_rows', 'string', []),
    header: module.cwrap('rm_sim_header', 'string', []),
  };
});

const pause = () => new Promise((resolve) => setTimeout(resolve, 0));

// The words column of a point's rows (the same for every decoder).
function wordsOf(rows) {
  return Number(rows.split('\n')[0].split(',')[11]);
}

async function simulate(job) {
  await started;
  const current = {id: job.id, stopped: false};
  run = current;
  postMessage({type: 'header', id: job.id, header: program.header()});
  for (let point = 0; point < job.points.length; ++point) {
    program.begin(job.r, job.m, job.decoders, job.channel, job.points[point], job.seed, point,
                  job.maxWords, job.targetErrors);
    let done = false;
    while (!done) {
      done = program.step(job.blocksPerStep) === 1;
      if (!done) {
        postMessage({type: 'progress', id: job.id, point, words: wordsOf(program.rows())});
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
