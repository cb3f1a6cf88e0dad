/**
 * The session library: rotating formats scaled by plan level and block progress. Hills, hill sprints,
 * fartlek and progression runs always come from it; the other quality types only in blocks with a race
 * focus and a phase.
 */
import { longRunBlocks, longRunCap, longRunFinish, plainLongRun } from './longRuns';
import {
  fartlekFormats,
  formatRepSession,
  formatsFor,
  hillFormats,
  intervalFormats,
  pickFormat,
  repetitionFormats,
  thresholdFormats,
} from './libraryFormats';
import { paceMid, zonePace } from '../paces/paces';
import {
  type SessionDraft,
  type SessionSpec,
  bandOf,
  byBand,
  libraryWarmupM,
  repeat,
  roundHalfKm,
  step,
  wholeMetres,
  withWarmupCooldown,
  zoneCapKm,
} from './sessionParts';
import { clamp, roundHalfUp } from '../numbers/rounding';
import type { LongRunVariant, SessionType } from '../types';
import { stepDistanceM, stepDurationS } from './workout';

export const hillNote =
  'Hill: 4–8 %, effort hard but controlled (about 5K effort), jog back down. No hill nearby? A treadmill at 5–6 %, a bridge, ramp or stairs, or the same efforts on the flat at 5K pace.';
export const hillSprintNote =
  'Steep hill (8–10 %), near-full effort for 10″, walk or jog back down and recover fully. No hill nearby? Stairs or a steep ramp, or 10″ flat sprints at near-full speed.';
const fartlekNote = "Surges by feel on any route: 'on' at about 5–10K effort, 'off' an easy jog.";

const cutbackScale = (spec: SessionSpec, factor: number) => (spec.cutback ? factor : 1);

function thresholdFocusFactor(spec: SessionSpec): number {
  const distance = spec.focus?.distance;
  if (distance === '10k' && (spec.phase === 'threshold' || spec.phase === 'specific')) return 1;
  return distance === '5k' || distance === '10k' ? 0.85 : 1;
}

function threshold(spec: SessionSpec): SessionDraft {
  const minutes =
    (byBand(spec, [15, 20, 24, 28, 30]) + byBand(spec, [8, 10, 12, 12, 15]) * spec.progress) *
    thresholdFocusFactor(spec) *
    cutbackScale(spec, 0.7);
  const format = pickFormat(formatsFor(thresholdFormats, spec), spec);
  if (format.id !== 'tempo') return formatRepSession('threshold', 'T', format, minutes, spec);
  const tempoMinutes = clamp(minutes * 0.85, 15, 40);
  const cap = zoneCapKm('T', spec, 6) ?? Infinity;
  const km = Math.max(3, roundHalfKm(Math.min((tempoMinutes * 60) / paceMid(zonePace('T', spec.vdot)), cap, spec.dayKm - 3)));
  const main = step('work', 'T', { distanceM: wholeMetres(km) });
  return { title: `Tempo run ${km} km @ T`, workout: withWarmupCooldown([main], wholeMetres(km), spec.dayKm, libraryWarmupM) };
}

function intervals(spec: SessionSpec): SessionDraft {
  const minutes = (byBand(spec, [10, 12, 14, 16, 18]) + 6 * spec.progress) * cutbackScale(spec, 0.75);
  return formatRepSession('intervals', 'I', pickFormat(formatsFor(intervalFormats, spec), spec), minutes, spec);
}

function repetitions(spec: SessionSpec): SessionDraft {
  const workKm = (byBand(spec, [2, 2.4, 3, 3.6, 4]) + spec.progress) * cutbackScale(spec, 0.75);
  const format = pickFormat(formatsFor(repetitionFormats, spec), spec);
  const repM = format.m ?? 400;
  const minutes = (((workKm * 1000) / repM) * stepDurationS(step('work', 'R', { distanceM: repM }), spec.vdot)) / 60;
  return formatRepSession('repetitions', 'R', format, minutes, spec);
}

function hills(spec: SessionSpec): SessionDraft {
  const minutes = (byBand(spec, [6, 7, 9, 10, 12]) + 3 * spec.progress) * cutbackScale(spec, 0.7);
  const draft = formatRepSession('hills', 'hill', pickFormat(formatsFor(hillFormats, spec), spec), minutes, spec, hillNote);
  // "14×45″ / 1′15″ @ uphill" reads better as "14×45″ uphill / 1′15″ jog down".
  const title = draft.title.replace(' @ uphill', ' uphill').replace(/ \/ ([^/]+) uphill$/, ' uphill / $1 jog down');
  return { ...draft, title };
}

function hillSprints(spec: SessionSpec): SessionDraft {
  const n = roundHalfUp(byBand(spec, [4, 6, 6, 8, 8]) + 2 * spec.progress) - (spec.cutback ? 2 : 0);
  const sprint = step('work', 'hill', { durationS: 10 });
  const walkBack = step('recovery', 'jog', { durationS: 90 });
  const groupM = n * (stepDistanceM(sprint, spec.vdot) + stepDistanceM(walkBack, spec.vdot));
  const easyM = Math.max(2000, roundHalfUp((wholeMetres(spec.dayKm) - groupM) / 100) * 100);
  return {
    title: `Easy ${roundHalfKm(spec.dayKm)} km + ${n} hill sprints`,
    workout: { steps: [step('steady', 'E', { distanceM: easyM }), repeat(n, [sprint, walkBack])] },
    note: hillSprintNote,
  };
}

function fartlek(spec: SessionSpec): SessionDraft {
  const minutes = (byBand(spec, [8, 10, 12, 14, 16]) + 4 * spec.progress) * cutbackScale(spec, 0.7);
  const format = pickFormat(formatsFor(fartlekFormats, spec), spec);
  const zone = (format.s ?? 0) <= 60 ? 'I' : 'T';
  const draft = formatRepSession('fartlek', zone, format, minutes, spec, fartlekNote);
  return { ...draft, title: draft.title.replace(/ @ [IT]$/, ' on / off') };
}

function progression(spec: SessionSpec): SessionDraft {
  const d = spec.dayKm;
  const tKm = Math.max(1, roundHalfKm(d * 0.12));
  const mKm = Math.max(2, roundHalfKm(d * (0.18 + 0.1 * spec.progress)));
  const eKm = Math.max(2, d - mKm - tKm);
  return {
    title: `Progression run ${roundHalfKm(d)} km (last ${mKm + tKm} km: MP → T)`,
    workout: {
      steps: [
        step('steady', 'E', { distanceM: wholeMetres(eKm) }),
        step('work', 'M', { distanceM: wholeMetres(mKm) }),
        step('work', 'T', { distanceM: wholeMetres(tKm) }),
      ],
    },
  };
}

function marathonPace(spec: SessionSpec): SessionDraft {
  const d = spec.dayKm;
  const wanted = spec.cutback ? 6 : 8 + 8 * spec.progress;
  const k = roundHalfUp(Math.max(4, Math.min(wanted, zoneCapKm('M', spec, 6) ?? Infinity, d - 4)));
  const blocks = pickFormat(k >= 9 ? [1, 2, 3] : [1, 2], spec);
  if (blocks === 1) {
    const main = step('work', 'M', { distanceM: wholeMetres(k) });
    return { title: `Marathon pace ${k} km @ MP`, workout: withWarmupCooldown([main], wholeMetres(k), d, libraryWarmupM) };
  }
  const each = roundHalfKm(k / blocks);
  const main = repeat(blocks, [step('work', 'M', { distanceM: wholeMetres(each) }), step('recovery', 'E', { distanceM: 1000 })]);
  return {
    title: `Marathon pace ${blocks}×${each} km / 1 km easy @ MP`,
    workout: withWarmupCooldown([main], wholeMetres(blocks * (each + 1)), d, libraryWarmupM),
  };
}

// 10k plans of level 4 and up put threshold blocks into their long runs.
const tBlocksBand = 4;

function longVariantFor(spec: SessionSpec): LongRunVariant | undefined {
  if (spec.longVariant) return spec.longVariant;
  const distance = spec.focus?.distance;
  const { phase, cutback } = spec;
  if (distance === '10k' && (phase === 'threshold' || phase === 'specific') && bandOf(spec) >= tBlocksBand && !cutback) return 'tBlocks';
  if (spec.weekIndex % 2 !== 1 || cutback || (distance !== 'half' && distance !== 'marathon')) return undefined;
  if (phase === 'threshold') return 'finish';
  if (phase === 'specific' && distance === 'marathon') return Math.floor(spec.weekIndex / 2) % 2 === 0 ? 'finish' : 'mpBlocks';
  return undefined;
}

function longRunTBlocks(spec: SessionSpec): SessionDraft {
  const minutes = (14 + 8 * spec.progress) * cutbackScale(spec, 0.7);
  const km = Math.min((minutes * 60) / paceMid(zonePace('T', spec.vdot)), longRunCap('T', spec), spec.dayKm - 8);
  const blocks = km >= 6 ? 3 : 2;
  const each = roundHalfKm(km / blocks);
  return each < 1.5 ? plainLongRun(spec) : longRunBlocks('T', blocks, each, spec);
}

function longRunMpBlocks(spec: SessionSpec): SessionDraft {
  const finishKm = 8 + 12 * spec.progress;
  const km = Math.min(finishKm, longRunCap('M', spec), spec.dayKm - 10);
  const blocks = km >= 12 ? 3 : 2;
  const each = roundHalfKm(km / blocks);
  return each < 3 ? longRunFinish('M', finishKm, spec) : longRunBlocks('M', blocks, each, spec);
}

function longRun(spec: SessionSpec): SessionDraft | undefined {
  switch (longVariantFor(spec)) {
    case 'easy':
      return plainLongRun(spec);
    case 'finish':
      return longRunFinish('M', spec.phase === 'specific' ? 8 + 12 * spec.progress : 3 + 4 * spec.progress, spec);
    case 'tBlocks':
      return longRunTBlocks(spec);
    case 'mpBlocks':
      return longRunMpBlocks(spec);
    default:
      return undefined;
  }
}

const alwaysFromLibrary: Partial<Record<SessionType, (spec: SessionSpec) => SessionDraft>> = {
  hills,
  hillSprints,
  fartlek,
  progression,
};

/** The library's draft of a type for the day, or undefined where the library has none. */
export function formatLibrarySession(type: SessionType, spec: SessionSpec): SessionDraft | undefined {
  const always = alwaysFromLibrary[type];
  if (always) return always(spec);
  if (!spec.focus || !spec.phase) return undefined;
  const shortSpecific = spec.phase === 'specific' && (spec.focus.distance === '5k' || spec.focus.distance === '10k');
  switch (type) {
    case 'threshold':
      return threshold(spec);
    case 'intervals':
      return shortSpecific ? undefined : intervals(spec);
    case 'repetitions':
      return shortSpecific ? undefined : repetitions(spec);
    case 'marathonPace':
      return spec.focus.distance === 'marathon' ? marathonPace(spec) : undefined;
    case 'long':
      return longRun(spec);
    default:
      return undefined;
  }
}
