import { describe, expect, it } from 'vitest';
import { makeBlock, makePlan, makeRace } from '../plan/fixtures';
import type { Goal } from '../types';
import { planFindings } from './planFindings';

const today = '2026-03-04';

describe('plan findings', () => {
  it('finds nothing in an empty plan', () => {
    expect(planFindings(makePlan(), { today })).toEqual([]);
  });

  it('lists critical, then warning, then info; by week within each, weekless first, else in rule order', () => {
    const goals: Goal[] = [{ kind: 'longTerm', id: 'g1', label: 'Sub 3', distanceM: 42_195, targetTimeS: 10_800, byDate: '2027-10-31' }];
    const plan = makePlan({
      goals,
      races: [makeRace({ date: '2026-05-03' })],
      blocks: [
        makeBlock({ id: 'base', name: 'Base', kind: 'base', startWeek: '2026-02-23', weeks: 6, startKm: 40, peakKm: 50 }),
        makeBlock({ id: 'build', name: 'Build', startWeek: '2026-04-13', weeks: 5, startKm: 50, peakKm: 60, overrides: { '1': 75 } }),
        makeBlock({ id: 'over', name: 'Extra', kind: 'maintenance', startWeek: '2026-04-13', weeks: 1, startKm: 40, peakKm: 40 }),
      ],
    });
    expect(planFindings(plan, { today }).map((f) => `${f.severity} ${f.weekStart ?? '-'} ${f.id}`)).toEqual([
      'critical 2026-04-13 overlap:build:over',
      'warning 2026-04-27 taper:r1',
      'warning 2026-05-04 recovery:r1',
      'info - goal-no-race:g1',
      'info 2026-02-23 block-no-cutback:base',
      'info 2026-04-06 gap:2026-04-06',
      'info 2026-04-20 volume-jump:2026-04-20',
      'info 2026-04-20 block-ramp:build',
    ]);
  });

  it('leaves out past races, past blocks and ride blocks', () => {
    const plan = makePlan({
      races: [makeRace({ date: '2026-03-01' })],
      blocks: [
        makeBlock({ id: 'old', kind: 'recovery', startWeek: '2026-02-16', weeks: 2, startKm: 80, peakKm: 80 }),
        makeBlock({ id: 'now', kind: 'maintenance', startWeek: '2026-03-02', weeks: 2, startKm: 40, peakKm: 40 }),
        makeBlock({ id: 'ride', lane: 'ride', kind: 'cycling', startWeek: '2026-03-02', weeks: 2, startKm: 40, peakKm: 100 }),
      ],
    });
    expect(planFindings(plan, { today })).toEqual([]);
  });

  it('gives the same ids for the same plan and date', () => {
    const plan = makePlan({ races: [makeRace()], blocks: [makeBlock({ weeks: 3 })] });
    const ids = () => planFindings(plan, { today }).map((f) => f.id);
    expect(ids()).toEqual(ids());
    expect(ids().length).toBeGreaterThan(0);
  });
});
