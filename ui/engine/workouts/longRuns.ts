/**
 * The long-run shapes shared by the focus variants and the session library: the plain long run, a finish
 * at race pace, and race-pace blocks with easy kilometres between them.
 */
import {
  type SessionDraft,
  type SessionSpec,
  roundHalfKm,
  short,
  step,
  wholeMetres,
  zoneCapKm,
} from './sessionParts';
import { roundHalfUp } from '../numbers/rounding';
import type { Zone } from '../types';

// Long runs carry about a third of their week; with the week unknown the cap uses the day km × 3.
const longRunWeekFactor = 3;

export function plainLongRun(sessionSpec: SessionSpec): SessionDraft {
  return {
    title: `Long run ${roundHalfKm(sessionSpec.dayKm)} km`,
    workout: { steps: [step('steady', 'E', { distanceM: wholeMetres(sessionSpec.dayKm) })] },
  };
}

/** The capped km of a zone for a long run's week, or the given km where the zone has no cap. */
export function longRunCap(zone: Zone, sessionSpec: SessionSpec): number {
  return zoneCapKm(zone, sessionSpec, longRunWeekFactor) ?? Infinity;
}

/** Easy running that ends with `km` at the zone, held to the zone's cap and 8 km of easy before it. */
export function longRunFinish(zone: Zone, km: number, sessionSpec: SessionSpec): SessionDraft {
  const d = sessionSpec.dayKm;
  const finish = roundHalfUp(Math.min(km, longRunCap(zone, sessionSpec), d - 8));
  if (finish < 3) return plainLongRun(sessionSpec);
  return {
    title: `Long run ${roundHalfKm(d)} km (last ${finish} @ ${short(zone)})`,
    workout: {
      steps: [step('steady', 'E', { distanceM: wholeMetres(d - finish) }), step('work', zone, { distanceM: wholeMetres(finish) })],
    },
  };
}

/** n blocks of `each` km at the zone with 1 km easy between them, placed after about 60 % of the easy km. */
export function longRunBlocks(zone: Zone, n: number, each: number, sessionSpec: SessionSpec): SessionDraft {
  const d = sessionSpec.dayKm;
  const workMetres = wholeMetres(n * each + (n - 1));
  const easyMetres = wholeMetres(d) - workMetres;
  const before = roundHalfUp((easyMetres * 0.6) / 500) * 500;
  const blocks = Array.from({ length: n }, (_, i) => [
    ...(i > 0 ? [step('steady', 'E', { distanceM: 1000 })] : []),
    step('work', zone, { distanceM: wholeMetres(each) }),
  ]).flat();
  return {
    title: `Long run ${roundHalfKm(d)} km (${n}×${each} km @ ${short(zone)})`,
    workout: {
      steps: [step('steady', 'E', { distanceM: before }), ...blocks, step('steady', 'E', { distanceM: easyMetres - before })],
    },
  };
}
