import { describe, expect, it } from 'vitest';
import { addDays } from '../dates/dates';
import { run, monday, other, workMetres } from './sessionFixtures';
import { weekFindings } from './weekFindings';

describe('week findings', () => {
  // A busy week that trips every rule once.
  const sessions = [
    other(0, 'gym', 'gym'),
    run(0, 'easy', 8),
    run(1, 'intervals', 10, { workout: workMetres('I', 8, 1000) }),
    run(2, 'threshold', 10),
    run(3, 'easy', 8),
    run(4, 'easy', 8),
    run(5, 'easy', 6),
    run(6, 'long', 25, { durationS: 160 * 60 }),
  ];
  const generated = sessions.map((session) => (session.type === 'long' ? { ...session, km: 15 } : session));
  const dailyLoad = new Map(Array.from({ length: 28 }, (_, i) => [addDays(monday, -i), i >= 7 ? 4 : 8]));
  const context = { generated, dailyLoad, vdot: 50, longestRun: new Map([[addDays(monday, -10), 20]]) };

  it('runs the rules in order, for the Monday of any day of the week', () => {
    const findings = weekFindings('2026-03-05', sessions, context);
    expect(findings.map((f) => f.rule)).toEqual([
      'hard-after-hard',
      'long-share',
      'no-rest',
      'load-before-key',
      'acwr',
      'edit-volume',
      'run-spike',
      'quality-cap',
      'long-duration',
    ]);
    expect(new Set(findings.map((f) => f.weekStart))).toEqual(new Set([monday]));
  });

  it('applies the defaults of the long-run note and duration limit, and their overrides', () => {
    const rules = (extra: object) => weekFindings(monday, sessions, { ...context, ...extra }).map((f) => f.rule);
    expect(rules({ longShareNote: 0.4, longRunMaxMin: 180 })).not.toContain('long-share');
    expect(rules({ longShareNote: 0.4, longRunMaxMin: 180 })).not.toContain('long-duration');
    expect(rules({ raceDates: [addDays(monday, -6)] })).not.toContain('acwr');
  });
});
