/**
 * Benchmark of one run's analysis, run on its own (not part of `npm test`):
 *
 *   cd ui && npx vite-node bench/run-analysis.ts
 *
 * It generates a 2-hour 1 Hz FIT run (intervals between easy running, two stops, heart rate and a hilly
 * altitude, one lap per workout step) and times what the activity card computes from it (pace trace, km
 * splits, time per pace zone, the comparison with its planned session) beside the decode of the file
 * alone. The goal: the analysis within 1.5 × the decode.
 */
import { buildFit, fitStart, type FitLapSpec, type FitSample } from '../engine/files/fixtures/fitBuilder';
import { parseActivityFile } from '../engine/files/parse';
import { makeActivity } from '../engine/activities/activityFixtures';
import { kmSplits, paceTrace } from '../engine/runAnalysis/trace';
import { timeInPaceZones } from '../engine/runAnalysis/paceZones';
import { comparePlanToRun } from '../engine/runAnalysis/planVsRun';
import type { Session, Workout } from '../engine/types';
import { workoutTotals } from '../engine/workouts/workout';
import { analyseActivity } from '../views/week/details/activityAnalysis';

const vdot = 50;

/** 30 min easy, 12 × (3 min fast, 2 min jog), 30 min easy: 120 minutes. */
const workout: Workout = {
  steps: [
    { kind: 'warmup', zone: 'E', durationS: 1800 },
    { kind: 'repeat', times: 12, steps: [{ kind: 'work', zone: 'I', durationS: 180 }, { kind: 'recovery', zone: 'jog', durationS: 120 }] },
    { kind: 'cooldown', zone: 'E', durationS: 1800 },
  ],
};

function stepSpeeds(): { seconds: number; speedMps: number; hr: number }[] {
  const repeat = Array.from({ length: 12 }, () => [
    { seconds: 180, speedMps: 4.6, hr: 172 },
    { seconds: 120, speedMps: 2.6, hr: 145 },
  ]).flat();
  return [{ seconds: 1800, speedMps: 3.1, hr: 140 }, ...repeat, { seconds: 1800, speedMps: 3.0, hr: 148 }];
}

/** One sample a second with GPS-like wobble in speed and a rolling course; two 40 s stops at lights. */
function intervalRunFit(): Uint8Array {
  const samples: FitSample[] = [];
  const laps: FitLapSpec[] = [];
  let t = 0;
  let distance = 0;
  for (const [i, step] of stepSpeeds().entries()) {
    const lap = { startT: t, distanceM: 0, timerS: step.seconds, avgHr: step.hr };
    for (let s = 0; s < step.seconds; s++) {
      if ((i === 0 || i === 25) && s === 600) t += 40;
      const wobble = 1 + 0.04 * Math.sin(t / 7);
      distance += step.speedMps * wobble;
      lap.distanceM += step.speedMps * wobble;
      samples.push({ t, distanceM: Math.round(distance * 100) / 100, hr: step.hr + (t % 5), altitudeM: 100 + 20 * Math.sin(t / 300) + (t % 3) * 0.4 });
      t += 1;
    }
    laps.push(lap);
  }
  return buildFit({ start: fitStart, samples, laps, sport: 'running' });
}

/**
 * CPU milliseconds of one call (awaited, as decoding a file is); the first call of each is what the card
 * costs on the first click. CPU time rather than the clock, so that a busy machine does not inflate one side
 * of the ratio.
 */
async function onceMs(work: () => unknown): Promise<number> {
  const begin = process.cpuUsage();
  await work();
  const used = process.cpuUsage(begin);
  return (used.user + used.system) / 1000;
}

/** Median CPU milliseconds of `runs` calls after `warmup` unmeasured ones. */
async function medianMs(work: () => unknown, runs: number, warmup = 10): Promise<number> {
  for (let i = 0; i < warmup; i++) await work();
  const times: number[] = [];
  for (let i = 0; i < runs; i++) times.push(await onceMs(work));
  times.sort((a, b) => a - b);
  return times[times.length >> 1];
}

const fit = intervalRunFit();
const firstDecode = await onceMs(() => parseActivityFile(fit));
const parsed = await parseActivityFile(fit);
const km = workoutTotals(workout, vdot).distanceM / 1000;
const session: Session = {
  id: 's1', date: '2024-03-05', plannedDate: '2024-03-05', sport: 'run', type: 'intervals',
  title: '12 × 3 min', km, durationS: 7200, load: 150, workout,
};
const lastRecord = parsed.records[parsed.records.length - 1];
const activity = makeActivity({ id: 'garmin:1', distanceM: lastRecord.distanceM ?? 0, movingTimeS: 7200, elapsedTimeS: lastRecord.t });

const row = (label: string, ms: number) => console.log(`${label.padEnd(38)} ${ms.toFixed(2).padStart(8)} ms`);
console.log(`2-hour 1 Hz interval run: ${parsed.records.length} records, ${parsed.laps.length} laps, FIT ${fit.length} bytes`);
const firstAnalysis = await onceMs(() => analyseActivity(activity, parsed, session, vdot));
row('first decode (cold)', firstDecode);
row('first analysis (cold)', firstAnalysis);
const decode = await medianMs(() => parseActivityFile(fit), 21);
row('FIT decode (parseActivityFile)', decode);
row('  pace trace', await medianMs(() => paceTrace(parsed.records), 51));
row('  km splits', await medianMs(() => kmSplits(parsed.records), 51));
row('  time per pace zone', await medianMs(() => timeInPaceZones(parsed.records, vdot), 51));
row('  plan against run', await medianMs(() => comparePlanToRun(session, activity, parsed, vdot), 51));
const analysis = await medianMs(() => analyseActivity(activity, parsed, session, vdot), 51);
row('analysis (all of the card)', analysis);
console.log(`analysis ÷ decode = ${(analysis / decode).toFixed(2)} warm, ${(firstAnalysis / firstDecode).toFixed(2)} cold (goal: at most 1.50)`);
