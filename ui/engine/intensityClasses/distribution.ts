/**
 * The shape of an intensity mix (mostly easy, pyramidal, polarized, threshold-heavy), the shape each
 * block kind calls for, and the planned mix of a set of sessions, whose classes count towards the bands
 * as `classIntensity` says.
 *
 * @example
 *   classifyDistribution({ easy: 80, moderate: 15, hard: 5, unknown: 0 }) === 'pyramidal'
 *   expectedDistribution('speed') === 'polarized'
 */
import {
  classIntensity,
  emptyIntensityMix,
  type IntensityMix,
  type MinuteClass,
  qualityClasses,
  sessionClassMinutes,
} from '../model/intensity';
import { withoutBinaryNoise } from '../numbers/rounding';
import type { BlockKind, Session } from '../types';

export type DistributionShape = 'easy' | 'pyramidal' | 'polarized' | 'threshold';

export const distributionLabels: Readonly<Record<DistributionShape, string>> = {
  easy: 'mostly easy',
  pyramidal: 'pyramidal',
  polarized: 'polarized',
  threshold: 'threshold-heavy',
};

/** Below this share of moderate and hard time a mix is mostly easy. */
const easyMixMaxShare = 0.05;

/** The shape of the known time (unknown left out), or null when there is none. */
export function classifyDistribution(mix: IntensityMix): DistributionShape | null {
  const total = mix.easy + mix.moderate + mix.hard;
  if (total <= 0) return null;
  if (withoutBinaryNoise((mix.moderate + mix.hard) / total) < easyMixMaxShare) return 'easy';
  if (mix.moderate >= mix.easy) return 'threshold';
  if (mix.hard > mix.moderate) return 'polarized';
  return 'pyramidal';
}

const expectedShapes: Readonly<Record<BlockKind, DistributionShape | null>> = {
  recovery: 'easy',
  returnToRun: 'easy',
  offSeason: 'easy',
  speed: 'polarized',
  base: 'pyramidal',
  volume: 'pyramidal',
  build: 'pyramidal',
  maintenance: 'pyramidal',
  threshold: 'pyramidal',
  taper: 'pyramidal',
  cycling: null,
  cyclingMaintenance: null,
};

export function expectedDistribution(kind: BlockKind | null | undefined): DistributionShape | null {
  return kind ? expectedShapes[kind] : null;
}

const plannedRunClasses: readonly MinuteClass[] = [...qualityClasses, 'race'];

/** The planned minutes of the runs in bands; rides and gym sessions have no band, and nothing is unknown. */
export function plannedIntensityMix(sessions: readonly Session[], vdot: number): IntensityMix {
  const mix = { ...emptyIntensityMix };
  for (const session of sessions) {
    if (session.sport !== 'run') continue;
    const minutes = sessionClassMinutes(session, vdot);
    for (const minuteClass of plannedRunClasses) {
      const band = classIntensity(minuteClass);
      if (band) mix[band] += minutes[minuteClass];
    }
  }
  return mix;
}
