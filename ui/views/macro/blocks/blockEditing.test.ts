import { describe, expect, it } from 'vitest';
import { type NumberRule, readNumberField, refusalOf } from '../../../engine/numbers/fieldBounds';
import { blockCatalogue } from '../../../engine/catalogue/blockCatalogue';
import type { Finding } from '../../../engine/checks/finding';
import { makeBlock, makePlan } from '../../../engine/plan/fixtures';
import type { Block, FocusPhase, GoalDistance } from '../../../engine/types';
import { blockKindForPhase, countWords, cutbackChoices, cutbackVolumeChoices } from './blockChoices';
import {
  blockKmRule,
  blockWeeksRule,
  overrideRule,
  blockDefaults,
  defaultsLine,
  editedBlock,
  editorMessages,
  isBlockChanged,
  rebasedCopy,
  withCutbackChoice,
  withDistance,
  withEmphasis,
  withPhase,
  withRunsPerWeek,
} from './blockEditing';
import { checksSubtitle, commuteKmRule, commuteKmToSave, exceptionToAdd, libraryBlockFor } from './cardTexts';
import { durationNoSeconds, typicalWeekIndex } from './typicalWeek';

const entry = (name: string) => blockCatalogue.find((candidate) => candidate.name === name)!;

describe('field texts', () => {
  const km = 'Start km/week must be a number from 0 to 1000.';
  const week = 'Week 2 km must be a number from 0 to 1000.';
  const length = 'Length must be 1–104 weeks.';
  const read = (text: string, rule: NumberRule) => {
    const reading = readNumberField(text, rule);
    return reading.ok ? reading.value : reading.message;
  };
  it.each([
    ['', length, km, null],
    ['abc', length, km, week],
    ['1,5', length, km, week],
    ['1e9', length, km, week],
    ['6', 6, 6, 6],
    ['6.4', length, 6.4, 6.4],
    ['0', length, 0, 0],
    ['-1', length, km, week],
    ['104', 104, 104, 104],
    ['105', length, 105, 105],
    ['1000', length, 1000, 1000],
    ['1001', length, km, week],
  ])('%j reads as length %j, km %j, week override %j, never as another number', (text, weeks, startKm, override) => {
    expect(read(text, blockWeeksRule)).toBe(weeks);
    expect(read(text, blockKmRule('Start km/week'))).toBe(startKm);
    expect(read(text, overrideRule('Week 2 km'))).toBe(override);
  });
});

describe('editor messages', () => {
  it('lists every problem in order, naming the overlapped blocks of the lane', () => {
    const other = makeBlock({ id: 'o1', name: 'Base', startWeek: '2026-02-23', weeks: 2 });
    const another = makeBlock({ id: 'o2', name: 'Taper', startWeek: '2026-04-20', weeks: 2 });
    const ride = makeBlock({ id: 'r1', lane: 'ride', kind: 'cycling', name: 'Rides', startWeek: '2026-03-02' });
    const copy = makeBlock({ name: '  ', weeks: 105, startKm: -1 });
    expect(editorMessages(makePlan({ blocks: [other, copy, another, ride] }), copy)).toEqual([
      "Name can't be empty.",
      'Length must be 1–104 weeks.',
      "km can't be negative.",
      'Overlaps “Base”, “Taper” in the same lane.',
    ]);
    expect(editorMessages(makePlan({ blocks: [copy] }), makeBlock())).toEqual([]);
  });
});

describe('the working copy', () => {
  const stored = makeBlock({
    weeks: 10,
    overrides: { '2': 50, '9': 70 },
    cutbackWeeks: [3, 8],
    focus: { distance: 'marathon', emphasis: 'speed', stage: 'general', phase: 'threshold' },
  });

  it('drops overrides and cutback weeks at or beyond a shorter length, and a longer one does not bring them back', () => {
    const shorter = editedBlock({ ...stored, weeks: 6 }, stored);
    expect(shorter.overrides).toEqual({ '2': 50 });
    expect(shorter.cutbackWeeks).toEqual([3]);
    expect(editedBlock({ ...shorter, weeks: 10 }, stored).overrides).toEqual({ '2': 50 });
    expect(editedBlock({ ...stored, weeks: 0 }, stored).overrides).toEqual({});
  });

  it('counts as unchanged when a removed value is put back (the stored key order is kept)', () => {
    const undone = [
      (b: Block) => withEmphasis(withEmphasis(b, ''), 'speed'),
      (b: Block) => withCutbackChoice(b, 4),
      (b: Block) => withDistance(b, 'half'),
      (b: Block) => withRunsPerWeek(b, 5),
    ];
    expect(undone.map((change) => isBlockChanged(editedBlock(change(stored), stored), stored))).toEqual([false, true, true, true]);
    const readded = editedBlock(withEmphasis(withEmphasis(stored, ''), 'speed'), stored);
    expect(JSON.stringify(readded)).toBe(JSON.stringify(stored));
    expect(Object.keys(editedBlock(withRunsPerWeek(withRunsPerWeek(stored, 5), 0), stored))).toEqual(Object.keys(stored));
  });

  it.each<[FocusPhase, GoalDistance, string, string]>([
    ['threshold', '5k', 'threshold', 'general'],
    ['threshold', '10k', 'threshold', 'general'],
    ['threshold', 'half', 'volume', 'general'],
    ['threshold', 'marathon', 'volume', 'general'],
    ['hills', 'marathon', 'speed', 'general'],
    ['specific', '5k', 'build', 'specific'],
    ['base', 'marathon', 'base', 'general'],
  ])('phase %s for a %s focus sets kind %s and stage %s', (phase, distance, kind, stage) => {
    expect(blockKindForPhase(phase, distance)).toBe(kind);
    const chosen = withPhase(makeBlock({ focus: { distance } }), phase);
    expect(chosen.kind).toBe(kind);
    expect(chosen.focus).toEqual({ distance, phase, stage });
  });

  it('sets and clears the target, emphasis and runs per week without touching the rest of the focus', () => {
    const focused = makeBlock({ focus: { distance: 'half', emphasis: 'speed', runsPerWeek: 4 } });
    expect(withDistance(focused, 'marathon').focus).toEqual({ distance: 'marathon', emphasis: 'speed', runsPerWeek: 4 });
    expect(withDistance(makeBlock(), '10k').focus).toEqual({ distance: '10k' });
    expect(withDistance(focused, '')).not.toHaveProperty('focus');
    expect(withEmphasis(focused, '').focus).toEqual({ distance: 'half', runsPerWeek: 4 });
    const six = withRunsPerWeek(focused, 6);
    expect([six.runsPerWeek, six.focus]).toEqual([6, { distance: 'half', emphasis: 'speed' }]);
    expect(withRunsPerWeek(six, 0)).not.toHaveProperty('runsPerWeek');
  });

  it('offers the Season week list only while the block has one; a rule replaces it', () => {
    const listed = makeBlock({ cutbackWeeks: [2], cutbackEvery: null });
    expect(cutbackChoices(listed)[0]).toEqual({ value: -1, label: 'Chosen week by week (Season)' });
    expect(withCutbackChoice(listed, -1)).toBe(listed);
    const every4 = withCutbackChoice(listed, 4);
    expect(every4).not.toHaveProperty('cutbackWeeks');
    expect(every4.cutbackEvery).toBe(4);
    expect(cutbackChoices(every4).map((choice) => choice.label)).toEqual(['None', 'Every 3rd week', 'Every 4th week', 'Every 5th week']);
    expect(withCutbackChoice(every4, 0).cutbackEvery).toBeNull();
  });

  it('offers a stored cutback rule or share outside the tables as itself', () => {
    expect(cutbackChoices(makeBlock({ cutbackEvery: 2 })).map((choice) => choice.label)).toEqual(['None', 'Every 2nd week', 'Every 3rd week', 'Every 4th week', 'Every 5th week']);
    expect(cutbackVolumeChoices(100).at(-1)).toEqual({ value: 100, label: '100% of previous week' });
    expect(cutbackVolumeChoices(80)).toHaveLength(6);
  });
});

describe('library defaults', () => {
  const base = makeBlock({ id: 'base', kind: 'base', name: 'Spring base', startWeek: '2026-01-05', weeks: 4, startKm: 40, peakKm: 52 });
  const build = makeBlock({ id: 'b', kind: 'build', name: 'Build', startWeek: '2026-02-16', weeks: 10 });

  it.each([
    ['after a block that ended within three weeks', [base, build], null, 'Defaults: 16 weeks · 50 → 75 km/week · cutback every 4th week at 80 % · starts where “Spring base” ends (52 km)'],
    ['from the recent weeks', [build], 61, 'Defaults: 16 weeks · 60 → 85 km/week · cutback every 4th week at 80 % · starts at your recent weekly volume'],
    ['from the template', [build], null, 'Defaults: 16 weeks · 70 → 100 km/week · cutback every 4th week at 80 %'],
  ])('%s', (_case, blocks, recentKm, line) => {
    const defaults = blockDefaults(makePlan({ blocks }), build, recentKm);
    expect(defaults && defaultsLine(defaults)).toBe(line);
  });

  it('follows no block that ended more than three weeks before', () => {
    const late = { ...build, startWeek: '2026-02-23' };
    expect(blockDefaults(makePlan({ blocks: [base, late] }), late, null)?.suggestion.basis).toBe('template');
  });

  it('says "no cutback" and keeps one km for a flat block', () => {
    const off = makeBlock({ kind: 'offSeason' });
    expect(defaultsLine(blockDefaults(makePlan(), off, 50)!)).toBe('Defaults: 3 weeks · 25 km/week · no cutback');
  });
});

describe('block library placement', () => {
  const today = '2026-03-04';
  const build = makeBlock({ id: 'b', startWeek: '2026-03-16', weeks: 8 });

  it.each([
    ['a ride slot starts the running search at today', 'Taper', { lane: 'ride' as const, weekStart: '2026-06-01' }, ['run', '2026-03-02', 2]],
    ['a slot in the lane starts the search there', 'Taper', { lane: 'run' as const, weekStart: '2026-06-01' }, ['run', '2026-06-01', 2]],
    ['it is shortened to the free weeks before the next block', 'Aerobic base', null, ['run', '2026-03-02', 2]],
    ['a taken week moves it after the block', 'Aerobic base', { lane: 'run' as const, weekStart: '2026-03-23' }, ['run', '2026-05-11', 9]],
    ['a ride block ignores the running lane', 'Cycling block', null, ['ride', '2026-03-02', 12]],
  ])('%s', (_case, name, slot, [lane, startWeek, weeks]) => {
    const added = libraryBlockFor(makePlan({ blocks: [build] }), entry(name), slot, today, 'b-new');
    expect(added && [added.lane, added.startWeek, added.weeks]).toEqual([lane, startWeek, weeks]);
    expect(added?.id).toBe('b-new');
  });

  it('adds nothing when five years of the lane are taken', () => {
    const full = makeBlock({ startWeek: '2026-03-02', weeks: 104 });
    const plan = makePlan({ blocks: [full, { ...full, id: 'b2', startWeek: '2028-02-28' }, { ...full, id: 'b3', startWeek: '2030-02-25' }] });
    expect(libraryBlockFor(plan, entry('Taper'), null, today, 'b-new')).toBeNull();
  });
});

describe('card texts', () => {
  const finding = (severity: Finding['severity']) => ({ severity }) as Finding;

  it.each([
    [[], '0 must fix · 0 warnings · 0 notes'],
    [['critical', 'info', 'info', 'info'], '1 must fix · 0 warnings · 3 notes'],
    [['critical', 'critical', 'warning', 'info'], '2 must fix · 1 warning · 1 note'],
    [['warning', 'warning'], '0 must fix · 2 warnings · 0 notes'],
  ] as const)('checks subtitle for %j', (severities, counts) => {
    expect(checksSubtitle(severities.map(finding))).toBe(`${counts}. Each check names its rule and how strong its evidence is.`);
  });

  it('writes counts with the plural only when the count is not one', () => {
    expect([countWords(1, 'run'), countWords(0, 'run'), countWords(2, 'must fix', 'must fix')]).toEqual(['1 run', '0 runs', '2 must fix']);
  });

  it.each([
    ['2026-03-04', '0', { weekStart: '2026-03-02', km: 0 }],
    ['2026-03-08', '12.5', { weekStart: '2026-03-02', km: 12.5 }],
    ['', '0', null],
    ['2026-03-04', '', null],
    ['2026-03-04', '-1', null],
    ['2026-03-04', '1e9', null],
    ['2026-03-04', '1000000000', null],
  ])('exception for %j with km %j', (week, km, expected) => {
    expect(exceptionToAdd(week, km)).toEqual(expected);
  });

  it.each([
    ['60', 50, 60],
    ['50', 50, null],
    ['0', 50, 0],
    ['', 50, null],
    ['-5', 50, null],
    ['1e9', 50, null],
    ['1000000000', 50, null],
    ['1000', 50, 1000],
  ])('commute km %j over %j saves %j', (text, stored, expected) => {
    expect(commuteKmToSave(text, stored)).toBe(expected);
  });

  it.each([
    ['30', null],
    ['0', null],
    ['', 'km must be a number from 0 to 1000.'],
    ['abc', 'km must be a number from 0 to 1000.'],
    ['7,5', 'km must be a number from 0 to 1000.'],
    ['1e9', 'km must be a number from 0 to 1000.'],
    ['1001', 'km must be a number from 0 to 1000.'],
    ['-1', 'km must be a number from 0 to 1000.'],
  ])('commute km %j is refused at its field as %j', (text, problem) => {
    expect(refusalOf(readNumberField(text, commuteKmRule('km')))).toBe(problem);
  });
});

describe('typical week', () => {
  it.each([
    [{ weeks: 8, cutbackEvery: 4 }, 4],
    [{ weeks: 8, cutbackEvery: null }, 3],
    [{ weeks: 1 }, 0],
    [{ weeks: 4, cutbackWeeks: [1, 2, 3] }, 3],
    [{ weeks: 9, cutbackEvery: 3 }, 4],
  ])('%j samples week index %i', (fields, index) => {
    expect(typicalWeekIndex(makeBlock(fields))).toBe(index);
  });

  it.each([
    [2730, '46'],
    [2729, '45'],
    [3600, '1:00'],
    [5430, '1:31'],
    [0, '0'],
  ])('%i s is shown as %j', (seconds, text) => {
    expect(durationNoSeconds(seconds)).toBe(text);
  });
});

describe('rebasedCopy', () => {
  const stored = makeBlock({ id: 'b', startWeek: '2027-01-04', weeks: 8, startKm: 40, peakKm: 60, overrides: { '3': 55 } });
  const moved = { ...stored, startWeek: '2027-01-11' };
  const leftEdge = { ...stored, startWeek: '2027-01-18', weeks: 6, overrides: { '1': 55 } };
  it.each<[string, Block, Block, Block]>([
    ['a move keeps the unsaved peak on the moved block', { ...stored, peakKm: 99 }, moved, { ...moved, peakKm: 99 }],
    ['a resize keeps an unsaved name', { ...stored, name: 'Mine' }, { ...stored, weeks: 10 }, { ...stored, weeks: 10, name: 'Mine' }],
    ['an unsaved start date gives way to the move', { ...stored, startWeek: '2027-02-01' }, moved, moved],
    ['a copy without changes follows the move', stored, moved, moved],
    ['a save of another field replaces the copy', { ...stored, peakKm: 99 }, { ...stored, peakKm: 70 }, { ...stored, peakKm: 70 }],
    [
      'a move keeps an unsaved week override',
      { ...stored, overrides: { '3': 55, '5': 70 } },
      { ...stored, startWeek: '2027-01-11' },
      { ...stored, startWeek: '2027-01-11', overrides: { '3': 55, '5': 70 } },
    ],
    [
      'a left edge two weeks later keeps an unsaved override on its calendar week, beside the stored one',
      { ...stored, overrides: { '3': 55, '5': 70 } },
      leftEdge,
      { ...leftEdge, overrides: { '1': 55, '3': 70 } },
    ],
    ['a change of placement and more replaces the copy', { ...stored, name: 'Mine' }, { ...moved, peakKm: 70 }, { ...moved, peakKm: 70 }],
  ])('%s', (_, copy, after, expected) => {
    const rebased = rebasedCopy(copy, stored, after);
    expect(rebased).toEqual(expected);
    expect(Object.keys(rebased)).toEqual(Object.keys(after));
  });

  it('keeps an unsaved "Every 4th week" in place of the stored week list a left edge moved', () => {
    const withList = { ...stored, cutbackWeeks: [3] };
    const copy = withCutbackChoice(withList, 4);
    expect(rebasedCopy(copy, withList, { ...leftEdge, cutbackWeeks: [1] })).toEqual({ ...leftEdge, cutbackEvery: 4 });
  });
});
