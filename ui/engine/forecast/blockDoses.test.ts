import { describe, expect, it } from 'vitest';
import { makeBlock, makePlan } from '../plan/fixtures';
import type { Session } from '../types';
import { blockDoses } from './blockDoses';
import { longRunDose } from './qualities';

const run = (km: number, minutes: number, workout?: Session['workout']) => ({ sport: 'run', type: 'easy', km, durationS: minutes * 60, workout }) as Session;
const tempo = (tMinutes: number) => ({ steps: [{ kind: 'work' as const, zone: 'T' as const, durationS: tMinutes * 60 }] });

const plan = makePlan({
  blocks: [
    makeBlock({ id: 'past', startWeek: '2026-01-05', weeks: 4 }),
    makeBlock({ id: 'now', kind: 'base', startWeek: '2026-02-16', weeks: 4 }),
    makeBlock({ id: 'next', kind: 'threshold', startWeek: '2026-03-16', weeks: 3 }),
    makeBlock({ id: 'late', kind: 'recovery', startWeek: '2026-04-06', weeks: 2 }),
    makeBlock({ id: 'bike', lane: 'ride', kind: 'cycling', startWeek: '2026-03-02', weeks: 4 }),
  ],
});

// Base weeks: 50 km with a 100-minute long run; threshold weeks: 45 km with 30 minutes at T and a 120-minute run.
function sessionsOf(monday: string): Session[] {
  if (monday < '2026-03-16') return [run(30, 150 - 50), run(20, 100)];
  return [run(20, 120), run(25, 120, tempo(30))];
}

describe('blockDoses', () => {
  const doses = blockDoses(plan, '2026-03-04', '2026-04-06', sessionsOf, 50, null, longRunDose.marathon);

  it('counts the run blocks ahead from this week to the week before the race', () => {
    expect(doses.map((d) => [d.block.id, d.from, d.to, d.weeks])).toEqual([
      ['now', '2026-03-02', '2026-03-15', 2],
      ['next', '2026-03-16', '2026-04-05', 3],
      ['late', '2026-04-06', '2026-04-19', 1],
    ]);
  });

  it('averages the dose and reads its effects against the block before', () => {
    expect(doses[0].avg).toMatchObject({ runKm: 50, longestMin: 100, thresholdMin: 0 });
    expect(doses[0].effect).toEqual({ vo2max: 'fade', speed: 'fade', threshold: 'fade', durability: 'maintain', endurance: 'maintain' });
    expect(doses[1].effect).toMatchObject({ threshold: 'develop', durability: 'develop', endurance: 'maintain' });
    expect(doses[1].focus).toEqual(['threshold', 'durability']);
    expect(doses.map((d) => d.volumeHeld)).toEqual([true, true, false]);
  });

  it('sets endurance from a change of the projected shape of 2 points or more', () => {
    const shapes: Record<string, number> = { '2026-03-01': 60, '2026-03-15': 62, '2026-04-05': 61, '2026-04-19': 59 };
    const withShape = blockDoses(plan, '2026-03-04', '2026-04-06', sessionsOf, 50, (date) => shapes[date] ?? null);
    expect(withShape.map((d) => d.effect.endurance)).toEqual(['develop', 'maintain', 'fade']);
  });

  it('leaves out blocks that start after the last forecast week', () => {
    expect(blockDoses(plan, '2026-03-04', '2026-03-09', sessionsOf, 50, null).map((d) => [d.block.id, d.weeks])).toEqual([['now', 2]]);
  });
});
