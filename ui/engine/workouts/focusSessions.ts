/**
 * Distance-specific sessions for blocks with a race focus: rep lengths and race-pace runs that follow the
 * block's progress and stay inside the quality caps of the week.
 */
import { longRunFinish, plainLongRun } from './longRuns';
import {
  type SessionDraft,
  type SessionSpec,
  blockThird,
  distanceLabel,
  fitReps,
  jogRecoveryM,
  label,
  libraryWarmupM,
  repeat,
  roundHalfKm,
  short,
  step,
  wholeMetres,
  withWarmupCooldown,
  zoneCapKm,
} from './sessionParts';
import { floorClean } from '../numbers/rounding';
import type { BlockFocus, SessionType, Zone } from '../types';

const dayWeekFactor = 6;

interface RepPlan {
  zone: Zone;
  repM: number;
  reps: number;
  minReps: number;
  recoveryM: number;
}

/** Reps of a fixed length, shortened and counted so that the work stays within the zone's cap. */
function cappedReps(type: SessionType, plan: RepPlan, sessionSpec: SessionSpec): SessionDraft {
  const cap = (zoneCapKm(plan.zone, sessionSpec, dayWeekFactor) ?? Infinity) * 1000;
  let repM = plan.repM;
  if (plan.minReps * repM > cap && repM > 200) repM = Math.max(200, floorClean(cap / plan.minReps / 100) * 100);
  const wanted = sessionSpec.cutback ? plan.reps - 1 : plan.reps;
  const capped = Math.max(plan.minReps, Math.min(wanted, floorClean(cap / repM)));
  const count = fitReps(capped, repM + plan.recoveryM, sessionSpec.dayKm, plan.minReps, 3000);
  const main = repeat(count, [step('work', plan.zone, { distanceM: repM }), step('recovery', 'jog', { distanceM: plan.recoveryM })]);
  return {
    title: `${label(type)} ${count}×${distanceLabel(repM)} @ ${short(plan.zone)}`,
    workout: withWarmupCooldown([main], count * (repM + plan.recoveryM), sessionSpec.dayKm, libraryWarmupM),
  };
}

/** One continuous run at the zone, held to its cap and to the day less 3 km. */
function cappedPaceRun(type: SessionType, zone: Zone, km: number, minKm: number, sessionSpec: SessionSpec): SessionDraft {
  const wanted = sessionSpec.cutback ? km * 0.75 : km;
  const cap = zoneCapKm(zone, sessionSpec, dayWeekFactor) ?? Infinity;
  const runKm = roundHalfKm(Math.max(minKm, Math.min(wanted, cap, sessionSpec.dayKm - 3)));
  const main = step('work', zone, { distanceM: wholeMetres(runKm) });
  return {
    title: `${label(type)} ${runKm} km @ ${short(zone)}`,
    workout: withWarmupCooldown([main], wholeMetres(runKm), sessionSpec.dayKm, libraryWarmupM),
  };
}

function intervalsFor(distance: BlockFocus['distance'], p: number, specific: boolean): RepPlan {
  if (distance === '5k' || distance === '10k') {
    const repM = distance === '5k' ? blockThird(p, 800, 1000, 1200) : blockThird(p, 1000, 1200, 1600);
    const reps = distance === '5k' ? blockThird(p, 6, 5, 5) : blockThird(p, 5, 5, 4);
    return { zone: 'I', repM, reps, minReps: 3, recoveryM: jogRecoveryM(repM) };
  }
  if (specific) return { zone: 'I', repM: 1200, reps: 5, minReps: 3, recoveryM: 400 };
  return { zone: 'I', repM: 1000, reps: blockThird(p, 5, 6, 6), minReps: 3, recoveryM: 400 };
}

function thresholdFor(distance: BlockFocus['distance'], sessionSpec: SessionSpec, specific: boolean): SessionDraft {
  const p = sessionSpec.progress;
  const reps = (repM: number, count: number): RepPlan => ({ zone: 'T', repM, reps: count, minReps: 2, recoveryM: 400 });
  switch (distance) {
    case 'marathon':
      return cappedPaceRun('threshold', 'T', 6 + 6 * p, 3, sessionSpec);
    case 'half':
      if (specific) return cappedPaceRun('threshold', 'T', 6 + 4 * p, 3, sessionSpec);
      return cappedReps('threshold', reps(2000, blockThird(p, 3, 4, 5)), sessionSpec);
    case '10k':
      return cappedReps('threshold', blockThird(p, reps(1600, 4), reps(2000, 4), reps(3000, 3)), sessionSpec);
    case '5k':
      return cappedReps('threshold', blockThird(p, reps(1600, 3), reps(1600, 4), reps(2000, 3)), sessionSpec);
  }
}

function repetitionsFor(distance: BlockFocus['distance'], p: number): RepPlan {
  if (distance === '5k') {
    const repM = blockThird(p, 200, 300, 400);
    return { zone: 'R', repM, reps: blockThird(p, 12, 10, 8), minReps: 4, recoveryM: repM };
  }
  return { zone: 'R', repM: 400, reps: blockThird(p, 8, 10, 10), minReps: 4, recoveryM: 400 };
}

function longFor(distance: BlockFocus['distance'], sessionSpec: SessionSpec, specific: boolean): SessionDraft {
  const p = sessionSpec.progress;
  if (sessionSpec.weekIndex % 2 === 1 && !sessionSpec.cutback && specific) {
    if (distance === 'marathon') return longRunFinish('M', 8 + 12 * p, sessionSpec);
    if (distance === 'half') return longRunFinish('H', 3 + 5 * p, sessionSpec);
  }
  return plainLongRun(sessionSpec);
}

/** The distance-specific draft of a type for a focused block, or undefined where the focus has none. */
export function focusSession(type: SessionType, sessionSpec: SessionSpec, focus: BlockFocus): SessionDraft | undefined {
  const p = sessionSpec.progress;
  const specific = sessionSpec.stage === 'specific';
  switch (type) {
    case 'intervals':
      return cappedReps(type, intervalsFor(focus.distance, p, specific), sessionSpec);
    case 'threshold':
      return thresholdFor(focus.distance, sessionSpec, specific);
    case 'marathonPace':
      return focus.distance === 'marathon' ? cappedPaceRun(type, 'M', 8 + 8 * p, 4, sessionSpec) : undefined;
    case 'halfMarathonPace': {
      const [repM, reps] = blockThird(p, [3000, 3], [5000, 2], [5000, 3]);
      return cappedReps(type, { zone: 'H', repM, reps, minReps: 2, recoveryM: 800 }, sessionSpec);
    }
    case 'repetitions':
      return cappedReps(type, repetitionsFor(focus.distance, p), sessionSpec);
    case 'long':
      return longFor(focus.distance, sessionSpec, specific);
    default:
      return undefined;
  }
}
