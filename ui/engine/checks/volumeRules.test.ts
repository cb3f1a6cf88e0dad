import { describe, expect, it } from 'vitest';
import { makeBlock, makePlan, makeRace } from '../plan/fixtures';
import type { Block } from '../types';
import { gapFindings, planStartFindings, taperDepthFindings, volumeJumpFindings } from './volumeRules';

// A Wednesday: this week starts on 2 Mar 2026.
const today = '2026-03-04';
const flat = (km: number, fields: Partial<Block> = {}) => makeBlock({ startKm: km, peakKm: km, ...fields });

describe('gap', () => {
  it('finds nothing in a plan without an end', () => {
    expect(gapFindings(makePlan(), today)).toEqual([]);
  });

  it('counts weeks before the first block and between blocks, up to a race after the last block', () => {
    const plan = makePlan({
      blocks: [flat(40, { id: 'a', startWeek: '2026-03-09', weeks: 2 }), flat(40, { id: 'b', startWeek: '2026-04-06', weeks: 1 })],
      races: [makeRace({ date: '2026-04-19' })],
    });
    const findings = gapFindings(plan, today);
    expect(findings.map((f) => [f.id, f.severity, f.title])).toEqual([
      ['gap:2026-03-02', 'info', '1 unplanned running week'],
      ['gap:2026-03-23', 'warning', '2 unplanned running weeks'],
      ['gap:2026-04-13', 'info', '1 unplanned running week'],
    ]);
    expect(findings[1]).toEqual({
      id: 'gap:2026-03-23',
      rule: 'gap',
      severity: 'warning',
      title: '2 unplanned running weeks',
      detail: '23 Mar 2026 – 5 Apr 2026 has no running block. The time between plans is where progress usually slips.',
      fix: 'Fill it with recovery, base or maintenance, or extend a neighbouring block.',
      weekStart: '2026-03-23',
    });
  });

  it('ignores ride blocks and weeks before today', () => {
    const plan = makePlan({ blocks: [flat(40, { startWeek: '2026-02-02', weeks: 6 }), flat(40, { id: 'r', lane: 'ride', startWeek: '2026-03-16', weeks: 1 })] });
    expect(gapFindings(plan, today).map((f) => f.id)).toEqual(['gap:2026-03-16']);
  });
});

describe('volume jump', () => {
  // Three past weeks with actual km, then this week planned in a one-week block.
  const jump = (actuals: number[], plannedKm: number, fields: Partial<Block> = {}) =>
    volumeJumpFindings(makePlan({ blocks: [flat(plannedKm, { name: 'Build', startWeek: '2026-03-02', weeks: 1, ...fields })] }), {
      today,
      actualRunKm: new Map([['2026-02-09', actuals[0]], ['2026-02-16', actuals[1]], ['2026-02-23', actuals[2]]]),
    });

  it.each([
    ['51 km after 40, 44 and 42', [40, 44, 42], 51, ['volume-jump:2026-03-02']],
    ['50 km after 40, 44 and 42 (under 44 × 1.15)', [40, 44, 42], 50, []],
    ['115 km after 100 km weeks (exactly 15 %)', [100, 100, 100], 115, []],
    ['116 km after 100 km weeks', [100, 100, 100], 116, ['volume-jump:2026-03-02']],
    ['24 km after 20 km weeks (20 % but only 4 km)', [20, 20, 20], 24, []],
    ['a first week after no running', [0, 0, 0], 30, []],
  ])('%s', (_, actuals, planned, ids) => {
    expect(jump(actuals, planned).map((f) => f.id)).toEqual(ids);
  });

  it.each(['recovery', 'returnToRun'] as const)('spares a %s block', (kind) => {
    expect(jump([40, 40, 40], 60, { kind })).toEqual([]);
  });

  it('compares with the biggest of the 3 weeks before, the latest on equal km', () => {
    expect(jump([44, 30, 44], 51)).toEqual([
      {
        id: 'volume-jump:2026-03-02',
        rule: 'volume-jump',
        severity: 'info',
        title: '+16% running volume in week of 2 Mar 2026',
        detail:
          '51 km planned in “Build”, compared with 44 km in the week of 23 Feb 2026 (the highest of the previous 3 weeks). A large study found no link between weekly increases and injury, but single runs much longer than usual do raise the risk: check the long runs of that week.',
        fix: 'Start “Build” around 48 km, or add a transition week.',
        weekStart: '2026-03-02',
        blockId: 'b1',
      },
    ]);
  });

  it('checks planned weeks after this one against the planned weeks before them', () => {
    const plan = makePlan({ blocks: [makeBlock({ startWeek: '2026-03-02', weeks: 6, overrides: { '4': 70 } })] });
    expect(volumeJumpFindings(plan, { today }).map((f) => f.id)).toEqual(['volume-jump:2026-03-30']);
  });
});

describe('taper depth', () => {
  const depth = (lastKm: number, taperFields: Partial<Block> = {}) =>
    taperDepthFindings(
      makePlan({
        blocks: [
          flat(100, { id: 'b', name: 'Build', startWeek: '2026-03-02', weeks: 4 }),
          makeBlock({ id: 't', kind: 'taper', name: 'Taper', startWeek: '2026-03-30', weeks: 2, startKm: 80, peakKm: lastKm, ...taperFields }),
        ],
      }),
      today,
    );

  it.each([
    [65, []],
    [30, []],
    [50, []],
    [66, ['shallow']],
    [29, ['very deep']],
  ])('a last week of %i km after a 100 km peak', (lastKm, kinds) => {
    expect(depth(lastKm).map((f) => f.title)).toEqual(kinds.map((kind) => `“Taper” is a ${kind} taper`));
  });

  it('suggests about half the peak, and race pace for a deep taper', () => {
    expect(depth(70)).toEqual([
      {
        id: 'taper-depth:t',
        rule: 'taper-depth',
        severity: 'info',
        title: '“Taper” is a shallow taper',
        detail:
          'The last taper week is 70 km, 30 % below the 100 km peak of “Build”. A meta-analysis of tapering studies found the best results with a 41–60 % cut in volume, intensity kept (rule of thumb).',
        fix: 'Aim for about 50 km in race week.',
        weekStart: '2026-04-06',
        blockId: 't',
      },
    ]);
    expect(depth(20)[0].fix).toBe('Aim for about 50 km in race week, and keep a few short race-pace sessions.');
  });

  it.each([
    [70, '30 % below the 100 km peak'],
    [100, 'as much as the 100 km peak'],
    [100.4, 'as much as the 100 km peak'],
    [106, '6 % above the 100 km peak'],
    [135, '35 % above the 100 km peak'],
    [20, '80 % below the 100 km peak'],
  ])('a last week of %s km stands %s', (lastKm, words) => {
    const [finding] = depth(lastKm);
    expect(finding.detail).toContain(`, ${words} of “Build”.`);
    expect(finding.title).toBe(lastKm > 35 ? '“Taper” is a shallow taper' : '“Taper” is a very deep taper');
  });

  it.each([
    ['does not start right after another block', { startWeek: '2026-04-06' }],
    ['ended before today', { startWeek: '2026-02-16' }],
  ])('skips a taper that %s', (_, fields) => {
    expect(depth(20, fields)).toEqual([]);
  });
});

describe('plan start', () => {
  const start = (actualRunKm: Record<string, number> | undefined, plannedKm: number, startWeek = '2026-03-02') =>
    planStartFindings(makePlan({ blocks: [flat(plannedKm, { name: 'Build', startWeek, weeks: 4 })] }), {
      today,
      actualRunKm: actualRunKm && new Map(Object.entries(actualRunKm)),
    });
  const twoWeeksOf20 = { '2026-02-23': 18, '2026-02-09': 22 };

  it.each([
    ['28 km after 20 km/week', twoWeeksOf20, 28, ['plan-start:2026-03-02']],
    ['27 km after 20 km/week (only 7 km more)', twoWeeksOf20, 27, []],
    ['a single week of actual data', { '2026-02-23': 20 }, 40, []],
    ['actual data older than 4 weeks', { '2026-02-02': 20, '2026-01-26': 20 }, 40, []],
    ['no actual data', undefined, 40, []],
    ['an average of 0', { '2026-02-23': 0, '2026-02-16': 0 }, 40, []],
  ])('%s', (_, actuals, planned, ids) => {
    expect(start(actuals, planned).map((f) => f.id)).toEqual(ids);
  });

  it('takes next week when this week has no block, and writes the jump', () => {
    expect(start(twoWeeksOf20, 28, '2026-03-09')).toEqual([
      {
        id: 'plan-start:2026-03-09',
        rule: 'plan-start',
        severity: 'info',
        title: 'The plan starts well above your current volume',
        detail: '28 km planned in the week of 9 Mar 2026 (“Build”), against 20 km/week on average over the last 2 weeks: +40 %.',
        fix: 'Start “Build” around 22 km, or add a short transition block.',
        weekStart: '2026-03-09',
        blockId: 'b1',
      },
    ]);
  });
});
