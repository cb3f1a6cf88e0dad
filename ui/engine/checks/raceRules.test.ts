import { describe, expect, it } from 'vitest';
import { makeBlock, makePlan, makeRace } from '../plan/fixtures';
import type { Block, Race } from '../types';
import { aRacesCloseFindings, overlapFindings, recoveryFindings, taperFindings } from './raceRules';

const today = '2026-03-04';
// City Marathon, an A race on Sunday 3 May 2026: race week starts 27 Apr, the week after on 4 May.
const marathon = makeRace();

describe('overlap', () => {
  const base = makeBlock({ id: 'b1', name: 'Base', startWeek: '2026-03-02', weeks: 4 });

  it.each<[string, Block, string[]]>([
    ['starts the Monday after', makeBlock({ id: 'b2', name: 'Build', startWeek: '2026-03-30' }), []],
    ['starts a week earlier', makeBlock({ id: 'b2', name: 'Build', startWeek: '2026-03-23' }), ['overlap:b1:b2']],
    ['lies in the other lane', makeBlock({ id: 'b2', name: 'Build', lane: 'ride', startWeek: '2026-03-23' }), []],
  ])('a second block that %s', (_, later, ids) => {
    expect(overlapFindings(makePlan({ blocks: [later, base] })).map((f) => f.id)).toEqual(ids);
  });

  it('names both blocks and the Monday the later one could start', () => {
    const [finding] = overlapFindings(makePlan({ blocks: [base, makeBlock({ id: 'b2', name: 'Build', startWeek: '2026-03-23' })] }));
    expect(finding).toEqual({
      id: 'overlap:b1:b2',
      rule: 'overlap',
      severity: 'critical',
      title: '“Base” and “Build” overlap',
      detail: "Blocks in the same lane can't overlap: “Base” ends 29 Mar 2026, “Build” starts 23 Mar 2026.",
      fix: 'Shorten “Base” or move “Build” to start on 30 Mar 2026.',
      weekStart: '2026-03-23',
      blockId: 'b2',
    });
  });
});

describe('taper', () => {
  const fix = 'Place a 2–3 week taper whose last week is 27 Apr 2026 – 3 May 2026.';

  it.each<[string, Block[], Partial<Race>, object | null]>([
    ['an A race in the last week of a taper', [makeBlock({ kind: 'taper', startWeek: '2026-04-20', weeks: 2 })], {}, null],
    ['a B race without a taper', [], { priority: 'B' }, null],
    [
      'an A race in the first week of a taper',
      [makeBlock({ id: 't', kind: 'taper', name: 'Taper', startWeek: '2026-04-27', weeks: 3 })],
      {},
      {
        title: "Taper doesn't end on City Marathon",
        detail: "City Marathon (3 May 2026) falls in week 1 of 3 of “Taper”. The taper's last week should be race week.",
        blockId: 't',
      },
    ],
    [
      'an A race inside a build block',
      [makeBlock({ id: 'b', name: 'Build', startWeek: '2026-03-30', weeks: 6 })],
      {},
      {
        title: 'No taper before City Marathon',
        detail: 'City Marathon (3 May 2026) falls inside “Build”, not at the end of a taper. Arriving fresh matters most for A races.',
        blockId: 'b',
      },
    ],
    [
      'an A race in a week without a block',
      [makeBlock({ lane: 'ride', kind: 'taper', startWeek: '2026-04-20', weeks: 2 })],
      {},
      { title: 'No taper before City Marathon', detail: 'No block covers race week of City Marathon (3 May 2026).' },
    ],
  ])('%s', (_, blocks, race, expected) => {
    const findings = taperFindings(makePlan({ blocks }), makeRace(race));
    if (expected === null) return expect(findings).toEqual([]);
    expect(findings).toEqual([
      { id: 'taper:r1', rule: 'taper', severity: 'warning', fix, weekStart: '2026-04-27', raceId: 'r1', ...expected },
    ]);
  });
});

describe('recovery', () => {
  const recovery = (weeks: number, startWeek = '2026-05-04') => makeBlock({ id: 'rec', kind: 'recovery', name: 'Recovery', startWeek, weeks });
  const tenK: Partial<Race> = { name: 'City 10K', distanceM: 10_000 };

  it.each<[string, Partial<Race>, Block[], string[]]>([
    ['a marathon followed by 2 recovery weeks', { priority: 'B' }, [recovery(2)], []],
    ['a marathon followed by 1 recovery week', { priority: 'B' }, [recovery(1)], ['recovery-short:r1']],
    ['a B 10K with nothing after it', { ...tenK, priority: 'B' }, [], []],
    ['an A 10K with 1 recovery week', tenK, [recovery(1)], []],
    ['an A 10K with nothing after it', tenK, [], ['recovery:r1']],
    ['an A ride race with nothing after it', { lane: 'ride' }, [], []],
    ['a recovery block that started before the week after', {}, [recovery(3, '2026-04-27')], ['recovery:r1']],
  ])('%s', (_, race, blocks, ids) => {
    expect(recoveryFindings(makePlan({ blocks }), makeRace(race)).map((f) => f.id)).toEqual(ids);
  });

  it('reports a short recovery after a marathon as info under the recovery rule', () => {
    expect(recoveryFindings(makePlan({ blocks: [recovery(1)] }), marathon)).toEqual([
      {
        id: 'recovery-short:r1',
        rule: 'recovery',
        severity: 'info',
        title: 'Short recovery after City Marathon',
        detail: '“Recovery” lasts 1 week; after a marathon, 2–4 easy weeks are usual.',
        fix: 'Extend the recovery to at least 2 weeks.',
        weekStart: '2026-05-04',
        raceId: 'r1',
        blockId: 'rec',
      },
    ]);
  });

  it.each<[string, Partial<Race>, Block[], Partial<ReturnType<typeof recoveryFindings>[number]>]>([
    [
      'another block right after a marathon',
      {},
      [makeBlock({ id: 'b', name: 'Base', kind: 'base', startWeek: '2026-05-04' })],
      {
        detail: '“Base” follows City Marathon directly. The weeks after a marathon are when injuries and burnout start.',
        fix: 'Add a recovery block of 2–4 weeks starting 4 May 2026.',
        blockId: 'b',
      },
    ],
    [
      'nothing after an A 10K',
      tenK,
      [],
      {
        detail: 'Nothing is planned after City 10K. Unplanned post-race weeks are where motivation and fitness usually slip.',
        fix: 'Add a recovery block of 1–2 weeks starting 4 May 2026.',
      },
    ],
    [
      'another block right after an A 10K',
      tenK,
      [makeBlock({ id: 'b', name: 'Base', kind: 'base', startWeek: '2026-05-04' })],
      { detail: '“Base” follows City 10K directly. The weeks after a key race are when injuries and burnout start.', blockId: 'b' },
    ],
  ])('no recovery: %s', (_, race, blocks, expected) => {
    const [finding] = recoveryFindings(makePlan({ blocks }), makeRace(race));
    expect(finding).toMatchObject({ rule: 'recovery', severity: 'warning', weekStart: '2026-05-04', raceId: 'r1', ...expected });
    expect(finding.title).toBe(`No recovery after ${makeRace(race).name}`);
    if (!expected.blockId) expect(finding).not.toHaveProperty('blockId');
  });
});

describe('A races close together', () => {
  const second = (fields: Partial<Race>) => makeRace({ id: 'r2', name: 'Summer Marathon', ...fields });

  it.each<[string, Race[], string[]]>([
    ['two marathons 11 weeks apart', [second({ date: '2026-07-19' }), marathon], ['a-races-close:r1:r2']],
    ['two marathons 12 weeks apart', [marathon, second({ date: '2026-07-26' })], []],
    ['a marathon and a half 8 weeks apart', [marathon, second({ date: '2026-06-28', distanceM: 21_097.5 })], []],
    ['a marathon and a half 7 weeks apart', [marathon, second({ date: '2026-06-21', distanceM: 21_097.5 })], ['a-races-close:r1:r2']],
    ['a marathon and a B marathon', [marathon, second({ date: '2026-07-19', priority: 'B' })], []],
    ['a past race and an upcoming one', [makeRace({ date: '2026-02-01' }), second({ date: '2026-03-29' })], []],
  ])('%s', (_, races, ids) => {
    expect(aRacesCloseFindings(makePlan({ races }), today).map((f) => f.id)).toEqual(ids);
  });

  it('names both races, the gap and the rule of thumb', () => {
    const [finding] = aRacesCloseFindings(makePlan({ races: [marathon, second({ date: '2026-07-19' })] }), today);
    expect(finding).toEqual({
      id: 'a-races-close:r1:r2',
      rule: 'a-races-close',
      severity: 'warning',
      title: 'A races 11 weeks apart',
      detail:
        "City Marathon and Summer Marathon are 11 weeks apart; with recovery and taper there's little room for a real build in between (rule of thumb: ≥ 12 weeks).",
      fix: 'Make one of them a B race, or move it.',
      weekStart: '2026-07-13',
      raceId: 'r2',
    });
  });
});
