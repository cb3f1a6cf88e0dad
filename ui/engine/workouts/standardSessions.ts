/**
 * The standard format of each run session type: the fallback when neither the session library nor a
 * race focus supplies one. d is the day's km, p the block progress, c a cutback week.
 */
import {
  type SessionDraft,
  type SessionSpec,
  fitReps,
  label,
  repeat,
  roundHalfKm,
  step,
  wholeMetres,
  withWarmupCooldown,
} from './sessionParts';
import { clamp, floorClean, roundHalfUp } from '../numbers/rounding';
import type { SessionType } from '../types';

type Builder = (sessionSpec: SessionSpec, type: SessionType) => SessionDraft;

function steadyRun(title: string, km: number): SessionDraft {
  return { title, workout: { steps: [step('steady', 'E', { distanceM: wholeMetres(km) })] } };
}

const easyRun: Builder = (sessionSpec, type) => steadyRun(`${label(type)} ${roundHalfKm(sessionSpec.dayKm)} km`, sessionSpec.dayKm);

const strides: Builder = ({ dayKm }) => ({
  title: `Easy ${roundHalfKm(dayKm)} km + 6 strides`,
  workout: {
    steps: [
      step('steady', 'E', { distanceM: Math.max(1000, wholeMetres(dayKm) - 1200) }),
      repeat(6, [step('work', 'R', { distanceM: 100 }), step('recovery', 'jog', { distanceM: 100 })]),
    ],
  },
});

// Build blocks finish every other long run at marathon pace once the block is a quarter through.
const longRun: Builder = ({ dayKm: d, progress: p, cutback, blockKind, weekIndex }) => {
  const finish = clamp(roundHalfUp(4 + 8 * p), 4, 14);
  const withFinish = blockKind === 'build' && !cutback && p >= 0.25 && weekIndex % 2 === 1 && d > finish + 6;
  if (!withFinish) return steadyRun(`Long run ${roundHalfKm(d)} km`, d);
  return {
    title: `Long run ${roundHalfKm(d)} km (last ${finish} @ MP)`,
    workout: {
      steps: [step('steady', 'E', { distanceM: wholeMetres(d - finish) }), step('work', 'M', { distanceM: wholeMetres(finish) })],
    },
  };
};

const mediumLong: Builder = ({ dayKm }) => steadyRun(`Medium-long run ${roundHalfKm(dayKm)} km`, dayKm);

const intervals: Builder = ({ dayKm, progress: p, cutback }) => {
  const n = fitReps(clamp(roundHalfUp(5 + 3 * p) - (cutback ? 2 : 0), 4, 8), 1400, dayKm, 3);
  const main = repeat(n, [step('work', 'I', { distanceM: 1000 }), step('recovery', 'jog', { distanceM: 400 })]);
  return { title: `Intervals ${n}×1 km @ I`, workout: withWarmupCooldown([main], n * 1400, dayKm) };
};

const threshold: Builder = ({ dayKm, progress: p, cutback }) => {
  const n = fitReps(clamp(roundHalfUp(3 + 2 * p) - (cutback ? 1 : 0), 2, 5), 2300, dayKm, 2);
  const main = repeat(n, [step('work', 'T', { distanceM: 2000 }), step('recovery', 'jog', { durationS: 90 })]);
  return { title: `Threshold ${n}×2 km @ T`, workout: withWarmupCooldown([main], n * 2300, dayKm) };
};

// k km at race pace: the minimum in a cutback week, else a ramp limited to what leaves 4 km for the wrap.
function paceRunKm(dayKm: number, minimum: number, ramp: number, cutback: boolean): number {
  return cutback ? minimum : clamp(roundHalfUp(ramp), minimum, Math.max(minimum, floorClean(dayKm - 4)));
}

const marathonPace: Builder = ({ dayKm, progress: p, cutback }) => {
  const k = paceRunKm(dayKm, 6, 8 + 8 * p, cutback);
  const main = step('work', 'M', { distanceM: wholeMetres(k) });
  return { title: `Marathon pace ${k} km @ MP`, workout: withWarmupCooldown([main], wholeMetres(k), dayKm) };
};

const halfMarathonPace: Builder = ({ dayKm, progress: p, cutback }) => {
  const k = paceRunKm(dayKm, 5, 6 + 6 * p, cutback);
  const main = step('work', 'H', { distanceM: wholeMetres(k) });
  return { title: `Half-marathon pace ${k} km @ HMP`, workout: withWarmupCooldown([main], wholeMetres(k), dayKm) };
};

const repetitions: Builder = ({ dayKm, progress: p, cutback }) => {
  const n = fitReps(clamp(roundHalfUp(8 + 4 * p) - (cutback ? 2 : 0), 6, 12), 800, dayKm, 4);
  const main = repeat(n, [step('work', 'R', { distanceM: 400 }), step('recovery', 'jog', { distanceM: 400 })]);
  return { title: `Repetitions ${n}×400 m @ R`, workout: withWarmupCooldown([main], n * 800, dayKm) };
};

const fitnessTest: Builder = () => ({
  title: 'Fitness test: 30′ all-out',
  workout: {
    steps: [
      step('warmup', 'E', { durationS: 900 }),
      step('work', 'test', { durationS: 1800 }),
      step('cooldown', 'E', { durationS: 600 }),
    ],
  },
});

const standardFormats: Partial<Record<SessionType, Builder>> = {
  easy: easyRun,
  recovery: easyRun,
  strides,
  long: longRun,
  mediumLong,
  intervals,
  threshold,
  marathonPace,
  halfMarathonPace,
  repetitions,
  test: fitnessTest,
};

/** The standard draft of a run type, or undefined for a type that is not a run session with a format. */
export function standardSession(type: SessionType, sessionSpec: SessionSpec): SessionDraft | undefined {
  return standardFormats[type]?.(sessionSpec, type);
}
