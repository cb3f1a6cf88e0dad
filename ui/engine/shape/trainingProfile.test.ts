import { describe, expect, it } from 'vitest';
import { makeActivity } from '../activities/activityFixtures';
import type { ActivityMetrics } from '../metrics/activityMetrics';
import { vdotFromPerformance } from '../paces/paces';
import { goalNeeds } from './predictions';
import { durabilityScore, trainingProfile } from './trainingProfile';

describe('durabilityScore', () => {
  it.each([
    [15, null, 0],
    [4, -5, 90],
    [5, -3, 100],
    [6, 1, 90],
    [30, null, 0],
    [null, -8, null],
  ])('drift %s %% and fade %s %% score %s', (drift, fade, score) => {
    expect(durabilityScore(drift, fade)).toBe(score);
  });
});

function metrics(fields: Partial<ActivityMetrics>): ActivityMetrics {
  return {
    version: 2,
    durationS: 3600,
    distanceM: 12_000,
    bestDistances: [],
    bestDurations: [],
    decouplingPct: null,
    steady: false,
    fadePct: null,
    hrHist: null,
    hrMax5s: null,
    best30: null,
    ...fields,
  };
}

describe('trainingProfile', () => {
  const date = '2026-03-10';
  const needs = goalNeeds(10_800);
  const runs = [
    makeActivity({ id: 'fast', name: 'Track', startLocal: '2026-03-03T18:00:00', distanceM: 8000, movingTimeS: 2400 }),
    makeActivity({ id: 'tempo', name: 'Tempo', startLocal: '2026-02-24T18:00:00', distanceM: 12_000, movingTimeS: 3000 }),
    makeActivity({ id: 'long', name: 'Long', startLocal: '2026-02-22T08:00:00', distanceM: 25_000, movingTimeS: 8400 }),
    makeActivity({ id: 'nofile', startLocal: '2026-02-20T08:00:00' }),
    makeActivity({ id: 'old', startLocal: '2025-11-01T08:00:00' }),
  ];
  const byId = new Map([
    ['fast', metrics({ bestDistances: [{ distanceM: 1000, timeS: 200 }, { distanceM: 5000, timeS: 1200 }, { distanceM: 10_000, timeS: 2000 }] })],
    ['tempo', metrics({ bestDurations: [{ durationS: 1800, distanceM: 7000, avgHr: null }, { durationS: 1200, distanceM: 5000, avgHr: null }], decouplingPct: 3.2 })],
    ['long', metrics({ decouplingPct: 7.5, fadePct: -4.25 })],
    ['old', metrics({ bestDistances: [{ distanceM: 1000, timeS: 150 }] })],
  ]);
  const profile = trainingProfile(runs, byId, date, 91, needs);
  const item = (area: string) => profile.items.find((i) => i.area === area);

  it('rates speed and threshold by their best efforts with a file', () => {
    const speed = vdotFromPerformance(1000, 200);
    expect(vdotFromPerformance(5000, 1200)).toBeLessThan(speed);
    expect(item('speed')).toMatchObject({
      shown: `VDOT ${speed.toFixed(1)} · best 1 km in 3:20 (3:20/km)`,
      pct: Math.min(130, Math.round((speed / needs.vdot) * 100)),
      evidence: ['3 Mar 2026 · Track'],
    });
    expect(item('threshold')?.shown).toBe(`VDOT ${vdotFromPerformance(7000, 1800).toFixed(1)} · 4:17/km held for 30′`);
  });

  it('leaves out efforts no athlete runs, kept in a row from before such efforts were left out', () => {
    const spiked = new Map([
      ...byId,
      ['long', metrics({ bestDistances: [{ distanceM: 5000, timeS: 1 }], bestDurations: [{ durationS: 1800, distanceM: 60_000, avgHr: null }] })],
    ]);
    const items = trainingProfile(runs, spiked, date, 91, needs).items;
    expect(items.slice(0, 2).map((i) => i.shown)).toEqual([item('speed')?.shown, item('threshold')?.shown]);
  });

  it('rates durability from the median drift and fade', () => {
    expect(item('durability')).toMatchObject({
      shown: 'HR drift 5.4 % (median of 2 steady runs ≥ 60′) · pace −4.3 % in the last third of 1 run ≥ 20 km',
      // Drift 5.35 % scores 96.5; a fade of −4.25 % takes round(6.25) = 6 more.
      pct: 90.5,
      evidence: ['22 Feb 2026 · drift 7.5 %', '24 Feb 2026 · drift 3.2 %'],
    });
  });

  it('writes a negative drift with the minus sign', () => {
    const steadier = new Map([['tempo', metrics({ decouplingPct: -1.25 })]]);
    const durability = trainingProfile(runs, steadier, date, 91, needs).items.find((i) => i.area === 'durability');
    expect(durability).toMatchObject({
      shown: 'HR drift −1.2 % (median of 1 steady run ≥ 60′)',
      evidence: ['24 Feb 2026 · drift −1.2 %'],
    });
  });

  it('rates endurance as marathon shape against the goal and names the limiter', () => {
    expect(item('endurance')?.needed).toMatch(/^\d+ km\/week and long runs of ~\d+ km \(marathon shape at goal level\)$/);
    expect(item('endurance')?.shown).toMatch(/^\d+ km\/week running \(last 26 weeks\) · 1 run > 13 km in 10 weeks$/);
    expect(profile.ranked.map((i) => i.area)[0]).toBe('endurance');
    expect(profile.limiter?.area).toBe('endurance');
    expect([profile.runsWithMetrics, profile.runsWithoutMetrics]).toEqual([3, 1]);
  });

  it('says so when nothing qualifies, and speaks of shape for shorter goals', () => {
    const empty = trainingProfile([], new Map(), date, 91, goalNeeds(1200, 5000));
    expect(empty.items.map((i) => i.shown).slice(0, 3)).toEqual([
      'no fast efforts with a file',
      'no 30′+ efforts with a file',
      'no steady runs of 60′+ with a file',
    ]);
    expect(empty.items[3].needed).toBe("7 % of a marathon's shape (RUNALYZE's need for a 5K); you're at 0 %");
    expect(empty.limiter).toBeNull();
  });
});
