import { describe, expect, it } from 'vitest';
import type { BlockDose } from './blockDoses';
import { doseText, fadeNote } from './doseText';
import { emptyWeekDose } from './weekDose';

const dose = {
  avg: { ...emptyWeekDose('2026-03-02'), vo2Min: 4.4, repMin: 2.5, gymMin: 60, thresholdMin: 18.5, mpMin: 12, longestMin: 95.5, runKm: 52.4 },
  effect: { vo2max: 'fade', speed: 'maintain', threshold: 'maintain', durability: 'maintain', endurance: 'develop' },
  volumeHeld: true,
} as BlockDose;

describe('doseText', () => {
  it.each([
    ['vo2max', '4 min/week at interval pace (develops from 15, maintains from 5); running volume held, so it fades at half the rate'],
    ['speed', '3 min/week at repetition pace, 60 min/week of strength work'],
    [
      'threshold',
      '19 min/week at threshold or half-marathon pace and 4 at interval pace (develops from 25 at threshold, or 35 together with 10+ at threshold; maintains from 10 together), 12 at marathon pace',
    ],
    ['durability', 'longest run 96 min on average (for a marathon: develops from 110, maintains from 80)'],
    ['endurance', "52 km/week of running; marathon shape (last 6 months of volume and long runs vs the goal's) rises over the block"],
  ] as const)('%s', (quality, text) => {
    expect(doseText(quality, dose)).toBe(text);
  });

  it('uses the long-run dose of the goal distance', () => {
    expect(doseText('durability', dose, 'half')).toBe('longest run 96 min on average (for a half marathon: develops from 75, maintains from 55)');
  });

  it('notes a fade at the full rate when the volume was cut', () => {
    expect(fadeNote({ ...dose, volumeHeld: false }, 'vo2max')).toBe('; running volume cut, so it fades at the full rate');
    expect(fadeNote(dose, 'speed')).toBe('');
  });
});
