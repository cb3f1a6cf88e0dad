/**
 * The sentences under each block of the forecast: what the block's average week holds for a quality and
 * the dose that develops or maintains it.
 *
 * @example
 *   fadeNote(dose, 'vo2max') // "; running volume held, so it fades at half the rate"
 */
import { roundHalfUp } from '../numbers/rounding';
import { goalDistanceNames } from '../shape/predictions';
import type { GoalDistance } from '../types';
import type { BlockDose } from './blockDoses';
import { doseThresholds, longRunDose, type Quality } from './qualities';

export function fadeNote(dose: BlockDose, quality: Quality): string {
  if (dose.effect[quality] !== 'fade') return '';
  return dose.volumeHeld ? '; running volume held, so it fades at half the rate' : '; running volume cut, so it fades at the full rate';
}

const shapeWords = { develop: 'rises', fade: 'falls', maintain: 'holds' } as const;

export function doseText(quality: Quality, dose: BlockDose, distance: GoalDistance = 'marathon'): string {
  const avg = dose.avg;
  const r = roundHalfUp;
  switch (quality) {
    case 'vo2max': {
      const v = doseThresholds.vo2max;
      return `${r(avg.vo2Min)} min/week at interval pace (develops from ${v.develop}, maintains from ${v.maintain})${fadeNote(dose, quality)}`;
    }
    case 'speed':
      return `${r(avg.repMin)} min/week at repetition pace, ${r(avg.gymMin)} min/week of strength work`;
    case 'threshold': {
      const t = doseThresholds.threshold;
      return `${r(avg.thresholdMin)} min/week at threshold or half-marathon pace and ${r(avg.vo2Min)} at interval pace (develops from ${t.develop} at threshold, or ${t.mixedDevelop} together with ${t.mixedMinThreshold}+ at threshold; maintains from ${t.maintain} together), ${r(avg.mpMin)} at marathon pace${fadeNote(dose, quality)}`;
    }
    case 'durability': {
      const levels = longRunDose[distance];
      return `longest run ${r(avg.longestMin)} min on average (for a ${goalDistanceNames[distance]}: develops from ${levels.develop}, maintains from ${levels.maintain})`;
    }
    case 'endurance':
      return `${r(avg.runKm)} km/week of running; marathon shape (last 6 months of volume and long runs vs the goal's) ${shapeWords[dose.effect.endurance]} over the block`;
  }
}
