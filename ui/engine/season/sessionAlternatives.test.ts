import { describe, expect, it } from 'vitest';
import type { Session, WeekEdits } from '../types';
import { examplePlan, makeContext } from '../week/weekFixtures';
import { qualityMinutesSummary, sessionAlternatives } from './sessionAlternatives';

const ctx = makeContext();
const week = '2026-02-09';

describe('sessionAlternatives', () => {
  it('puts the plan session first and offers each new title once', () => {
    const alternatives = sessionAlternatives(examplePlan, week, ctx, `${week}:run:1:threshold`, undefined);
    expect(alternatives[0]).toMatchObject({ choice: { type: 'threshold' }, session: { title: 'Threshold 2×10′ / 2′ @ T' } });
    const titles = alternatives.map((a) => a.session.title);
    expect(new Set(titles).size).toBe(titles.length);
    expect(alternatives.length).toBeGreaterThan(5);
    expect(alternatives.every((a) => a.session.id === `${week}:run:1:threshold`)).toBe(true);
    expect(alternatives.slice(1).every((a) => a.choice.format !== undefined)).toBe(true);
  });

  it('offers long-run variants in the long slot, marathon-pace blocks only for a marathon', () => {
    const alternatives = sessionAlternatives(examplePlan, week, ctx, `${week}:run:6:long`, undefined);
    const variants = alternatives.slice(1).map((a) => a.choice.long);
    expect(variants).not.toContain('tBlocks');
    expect(variants.every((v) => v === 'easy' || v === 'finish' || v === 'mpBlocks')).toBe(true);
    expect(variants.length).toBeGreaterThan(0);
  });

  it('builds the base without the slot choice already stored, keeping the other choices', () => {
    const edits: WeekEdits = { weekStart: week, sessions: { [`${week}:run:1:threshold`]: { choice: { type: 'intervals', format: 0 } } }, added: [] };
    expect(sessionAlternatives(examplePlan, week, ctx, `${week}:run:1:threshold`, edits)[0].session.type).toBe('threshold');
  });

  it('has none for a test, a race or an unknown session', () => {
    expect(sessionAlternatives(examplePlan, '2026-02-23', ctx, '2026-02-23:run:3:test', undefined)).toEqual([]);
    expect(sessionAlternatives(examplePlan, week, ctx, 'nothing', undefined)).toEqual([]);
  });
});

describe('qualityMinutesSummary', () => {
  const session = (workout: Session['workout']) => ({ sport: 'run', type: 'threshold', durationS: 3600, km: 10, workout }) as Session;

  it.each([
    ['an easy run', undefined, 'all easy'],
    [
      'threshold and race-pace work',
      { steps: [{ kind: 'warmup', zone: 'E', durationS: 900 }, { kind: 'repeat', times: 2, steps: [{ kind: 'work', zone: 'T', durationS: 600 }] }, { kind: 'work', zone: 'M', durationS: 1200 }] },
      '20′ threshold · 20′ race pace',
    ],
    ['under a minute does not count', { steps: [{ kind: 'work', zone: 'T', durationS: 50 }, { kind: 'work', zone: 'I', durationS: 180 }] }, '3′ VO2max & speed'],
  ] as [string, Session['workout'], string][])('%s: %s', (_, workout, text) => {
    expect(qualityMinutesSummary(session(workout), 50)).toBe(text);
  });
});
