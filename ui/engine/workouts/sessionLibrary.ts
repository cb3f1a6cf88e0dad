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

const cutbackScale = (sessionSpec: SessionSpec, factor: number) => (sessionSpec.cutback ? factor : 1);

function thresholdFocusFactor(sessionSpec: SessionSpec): number {
  const distance = sessionSpec.focus?.distance;
  if (distance === '10k' && (sessionSpec.phase === 'threshold' || sessionSpec.phase === 'specific')) return 1;
  return distance === '5k' || distance === '10k' ? 0.85 : 1;
}

function threshold(sessionSpec: SessionSpec): SessionDraft {
  const minutes =
    (byBand(sessionSpec, [15, 20, 24, 28, 30]) + byBand(sessionSpec, [8, 10, 12, 12, 15]) * sessionSpec.progress) *
    thresholdFocusFactor(sessionSpec) *
    cutbackScale(sessionSpec, 0.7);
  const format = pickFormat(formatsFor(thresholdFormats, sessionSpec), sessionSpec);
  if (format.id !== 'tempo') return formatRepSession('threshold', 'T', format, minutes, sessionSpec);
  const tempoMinutes = clamp(minutes * 0.85, 15, 40);
  const cap = zoneCapKm('T', sessionSpec, 6) ?? Infinity;
  const km = Math.max(3, roundHalfKm(Math.min((tempoMinutes * 60) / paceMid(zonePace('T', sessionSpec.vdot)), cap, sessionSpec.dayKm - 3)));
  const main = step('work', 'T', { distanceM: wholeMetres(km) });
  return { title: `Tempo run ${km} km @ T`, workout: withWarmupCooldown([main], wholeMetres(km), sessionSpec.dayKm, libraryWarmupM) };
}

function intervals(sessionSpec: SessionSpec): SessionDraft {
  const minutes = (byBand(sessionSpec, [10, 12, 14, 16, 18]) + 6 * sessionSpec.progress) * cutbackScale(sessionSpec, 0.75);
  return formatRepSession('intervals', 'I', pickFormat(formatsFor(intervalFormats, sessionSpec), sessionSpec), minutes, sessionSpec);
}

function repetitions(sessionSpec: SessionSpec): SessionDraft {
  const workKm = (byBand(sessionSpec, [2, 2.4, 3, 3.6, 4]) + sessionSpec.progress) * cutbackScale(sessionSpec, 0.75);
  const format = pickFormat(formatsFor(repetitionFormats, sessionSpec), sessionSpec);
  const repM = format.m ?? 400;
  const minutes = (((workKm * 1000) / repM) * stepDurationS(step('work', 'R', { distanceM: repM }), sessionSpec.vdot)) / 60;
  return formatRepSession('repetitions', 'R', format, minutes, sessionSpec);
}

function hills(sessionSpec: SessionSpec): SessionDraft {
  const minutes = (byBand(sessionSpec, [6, 7, 9, 10, 12]) + 3 * sessionSpec.progress) * cutbackScale(sessionSpec, 0.7);
  const draft = formatRepSession('hills', 'hill', pickFormat(formatsFor(hillFormats, sessionSpec), sessionSpec), minutes, sessionSpec, hillNote);
  // "14×45″ / 1′15″ @ uphill" reads better as "14×45″ uphill / 1′15″ jog down".
  const title = draft.title.replace(' @ uphill', ' uphill').replace(/ \/ ([^/]+) uphill$/, ' uphill / $1 jog down');
  return { ...draft, title };
}

function hillSprints(sessionSpec: SessionSpec): SessionDraft {
  const n = roundHalfUp(byBand(sessionSpec, [4, 6, 6, 8, 8]) + 2 * sessionSpec.progress) - (sessionSpec.cutback ? 2 : 0);
  const sprint = step('work', 'hill', { durationS: 10 });
  const walkBack = step('recovery', 'jog', { durationS: 90 });
  const groupM = n * (stepDistanceM(sprint, sessionSpec.vdot) + stepDistanceM(walkBack, sessionSpec.vdot));
  const easyM = Math.max(2000, roundHalfUp((wholeMetres(sessionSpec.dayKm) - groupM) / 100) * 100);
  return {
    title: `Easy ${roundHalfKm(sessionSpec.dayKm)} km + ${n} hill sprints`,
    workout: { steps: [step('steady', 'E', { distanceM: easyM }), repeat(n, [sprint, walkBack])] },
    note: hillSprintNote,
  };
}

function fartlek(sessionSpec: SessionSpec): SessionDraft {
  const minutes = (byBand(sessionSpec, [8, 10, 12, 14, 16]) + 4 * sessionSpec.progress) * cutbackScale(sessionSpec, 0.7);
  const format = pickFormat(formatsFor(fartlekFormats, sessionSpec), sessionSpec);
  const zone = (format.s ?? 0) <= 60 ? 'I' : 'T';
  const draft = formatRepSession('fartlek', zone, format, minutes, sessionSpec, fartlekNote);
  return { ...draft, title: draft.title.replace(/ @ [IT]$/, ' on / off') };
}

function progression(sessionSpec: SessionSpec): SessionDraft {
  const d = sessionSpec.dayKm;
  const tKm = Math.max(1, roundHalfKm(d * 0.12));
  const mKm = Math.max(2, roundHalfKm(d * (0.18 + 0.1 * sessionSpec.progress)));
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

function marathonPace(sessionSpec: SessionSpec): SessionDraft {
  const d = sessionSpec.dayKm;
  const wanted = sessionSpec.cutback ? 6 : 8 + 8 * sessionSpec.progress;
  const k = roundHalfUp(Math.max(4, Math.min(wanted, zoneCapKm('M', sessionSpec, 6) ?? Infinity, d - 4)));
  const blocks = pickFormat(k >= 9 ? [1, 2, 3] : [1, 2], sessionSpec);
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

function longVariantFor(sessionSpec: SessionSpec): LongRunVariant | undefined {
  if (sessionSpec.longVariant) return sessionSpec.longVariant;
  const distance = sessionSpec.focus?.distance;
  const { phase, cutback } = sessionSpec;
  if (distance === '10k' && (phase === 'threshold' || phase === 'specific') && bandOf(sessionSpec) >= tBlocksBand && !cutback) return 'tBlocks';
  if (sessionSpec.weekIndex % 2 !== 1 || cutback || (distance !== 'half' && distance !== 'marathon')) return undefined;
  if (phase === 'threshold') return 'finish';
  if (phase === 'specific' && distance === 'marathon') return Math.floor(sessionSpec.weekIndex / 2) % 2 === 0 ? 'finish' : 'mpBlocks';
  return undefined;
}

function longRunTBlocks(sessionSpec: SessionSpec): SessionDraft {
  const minutes = (14 + 8 * sessionSpec.progress) * cutbackScale(sessionSpec, 0.7);
  const km = Math.min((minutes * 60) / paceMid(zonePace('T', sessionSpec.vdot)), longRunCap('T', sessionSpec), sessionSpec.dayKm - 8);
  const blocks = km >= 6 ? 3 : 2;
  const each = roundHalfKm(km / blocks);
  return each < 1.5 ? plainLongRun(sessionSpec) : longRunBlocks('T', blocks, each, sessionSpec);
}

function longRunMpBlocks(sessionSpec: SessionSpec): SessionDraft {
  const finishKm = 8 + 12 * sessionSpec.progress;
  const km = Math.min(finishKm, longRunCap('M', sessionSpec), sessionSpec.dayKm - 10);
  const blocks = km >= 12 ? 3 : 2;
  const each = roundHalfKm(km / blocks);
  return each < 3 ? longRunFinish('M', finishKm, sessionSpec) : longRunBlocks('M', blocks, each, sessionSpec);
}

function longRun(sessionSpec: SessionSpec): SessionDraft | undefined {
  switch (longVariantFor(sessionSpec)) {
    case 'easy':
      return plainLongRun(sessionSpec);
    case 'finish':
      return longRunFinish('M', sessionSpec.phase === 'specific' ? 8 + 12 * sessionSpec.progress : 3 + 4 * sessionSpec.progress, sessionSpec);
    case 'tBlocks':
      return longRunTBlocks(sessionSpec);
    case 'mpBlocks':
      return longRunMpBlocks(sessionSpec);
    default:
      return undefined;
  }
}

const alwaysFromLibrary: Partial<Record<SessionType, (sessionSpec: SessionSpec) => SessionDraft>> = {
  hills,
  hillSprints,
  fartlek,
  progression,
};

/** The library's draft of a type for the day, or undefined where the library has none. */
export function formatLibrarySession(type: SessionType, sessionSpec: SessionSpec): SessionDraft | undefined {
  const always = alwaysFromLibrary[type];
  if (always) return always(sessionSpec);
  if (!sessionSpec.focus || !sessionSpec.phase) return undefined;
  const shortSpecific = sessionSpec.phase === 'specific' && (sessionSpec.focus.distance === '5k' || sessionSpec.focus.distance === '10k');
  switch (type) {
    case 'threshold':
      return threshold(sessionSpec);
    case 'intervals':
      return shortSpecific ? undefined : intervals(sessionSpec);
    case 'repetitions':
      return shortSpecific ? undefined : repetitions(sessionSpec);
    case 'marathonPace':
      return sessionSpec.focus.distance === 'marathon' ? marathonPace(sessionSpec) : undefined;
    case 'long':
      return longRun(sessionSpec);
    default:
      return undefined;
  }
}
