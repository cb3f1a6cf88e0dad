import { describe, expect, it } from 'vitest';
import { makeBlock, makeRace } from '../plan/fixtures';
import { blockWeeklyKm } from '../plan/plan';
import { parsePlanFile as parseOn, planFileMessages as m } from './parsePlanFile';

const block = makeBlock();
const race = makeRace();
const goal = { kind: 'race', id: 'g1', label: 'Sub 3', raceId: 'r1', targetTimeS: 10_800 };
const file = { kind: 'paceloom-plan', version: 1, exportedAt: '2026-02-27', title: 'Spring', startWeek: '2026-03-02', endWeek: '2026-05-04', blocks: [block], races: [race], goals: [goal] };

const today = '2026-06-01';
const parsePlanFile = (input: string) => parseOn(input, today);
const text = (fields: object) => JSON.stringify({ ...file, ...fields });
const withBlock = (fields: object) => text({ blocks: [{ ...block, ...fields }] });
const withRace = (fields: object) => text({ races: [{ ...race, ...fields }] });

describe('parsePlanFile', () => {
  it('takes a valid file as it is, unknown keys included', () => {
    expect(parsePlanFile(text({ note: 'hi' }))).toEqual({ ...file, note: 'hi' });
  });

  it.each([
    ['version 0', text({ version: 0 })],
    ['no end week', text({ endWeek: undefined })],
    ['a block without optional keys', withBlock({ overrides: undefined, cutbackEvery: undefined })],
    ['a race with a result', withRace({ resultTimeS: 10_800 })],
    ['a long-term goal', text({ goals: [{ kind: 'longTerm', id: 'g', label: 'Sub 3', distanceM: 42_195, targetTimeS: 10_800, byDate: '2026-10-04' }] })],
    ['a consistency goal', text({ goals: [{ kind: 'consistency', id: 'g', label: 'Steady', lane: 'run', minWeeklyKm: 1000 }] })],
    ['a block at the km and cutback bounds of the editor', withBlock({ startKm: 0, peakKm: 1000, cutbackFactor: 0.6, overrides: { '2': 1000 } })],
    ['a block without cutbacks', withBlock({ cutbackFactor: 1 })],
    ['a race with a result on its day', text({ endWeek: '2026-05-25', races: [{ ...race, date: today, resultTimeS: 10_800 }] })],
    ['a race on the Monday after its last week', withRace({ date: '2026-05-11' })],
    ['a file that starts and ends on one week', text({ endWeek: '2026-03-02', blocks: [{ ...block, weeks: 1 }], races: [], goals: [] })],
    ['a file without end week whose block reaches far', text({ endWeek: undefined, blocks: [{ ...block, weeks: 104 }] })],
    ['a block whose last week is the last the store keeps', text({ startWeek: '2099-12-28', endWeek: undefined, races: [], goals: [], blocks: [{ ...block, startWeek: '2099-12-28', weeks: 1 }] })],
  ])('accepts %s', (_, input) => {
    expect(() => parsePlanFile(input)).not.toThrow();
  });

  it.each([
    ['no overrides', undefined, {}],
    ['an override keyed with a leading zero', { '03': 30 }, { '3': 30 }],
  ])('gives a block with %s the overrides map the plan model reads', (_, overrides, expected) => {
    const [parsed] = parsePlanFile(withBlock({ weeks: 5, overrides })).blocks;
    expect(parsed.overrides).toEqual(expected);
    expect(blockWeeklyKm(parsed)).toHaveLength(5);
  });

  it.each([
    ['text that is not JSON', '{"kind": ', m.notJson],
    ['JSON null', 'null', m.notPlan],
    ['a number', '3', m.notPlan],
    ['a list', '[]', m.notPlan],
    ['a progress file', text({ kind: 'paceloom-progress' }), m.notPlan],
    ['version "1"', text({ version: '1' }), m.newer],
    ['version 2', text({ version: 2 }), m.newer],
    ['no version', text({ version: undefined }), m.newer],
    ['no start week', text({ startWeek: undefined }), m.incomplete],
    ['an empty start week', text({ startWeek: '' }), m.incomplete],
    ['a start week that is no date', text({ startWeek: 'soon' }), m.incomplete],
    ['an end week that is no date', text({ endWeek: 20260504 }), m.incomplete],
    ['blocks that are not a list', text({ blocks: {} }), m.incomplete],
    ['no races', text({ races: undefined }), m.incomplete],
    ['goals that are not a list', text({ goals: null }), m.incomplete],
    ['a goal the plan store refuses', text({ goals: [{ ...goal, kind: 'longTerm', byDate: 'October' }] }), m.invalidGoal],
    ['a goal that is not a record', text({ goals: [null] }), m.invalidGoal],
    ['a block without id', withBlock({ id: undefined }), m.invalidBlock],
    ['a block without lane', withBlock({ lane: undefined }), m.invalidBlock],
    ['a block without kind', withBlock({ kind: '' }), m.invalidBlock],
    ['a block of 0 weeks', withBlock({ weeks: 0 }), m.invalidBlock],
    ['a block without weeks', withBlock({ weeks: undefined }), m.invalidBlock],
    ['a block of 105 weeks', withBlock({ weeks: 105 }), m.invalidBlock],
    ['a block of 2.5 weeks', withBlock({ weeks: 2.5 }), m.invalidBlock],
    ['a block of an unknown lane', withBlock({ lane: 'swim' }), m.invalidBlock],
    ['a block of a kind the planner does not know', withBlock({ kind: 'marathon' }), m.invalidBlock],
    ['a ride block of a running kind', withBlock({ lane: 'ride', kind: 'base' }), m.invalidBlock],
    ['a run block of a riding kind', withBlock({ lane: 'run', kind: 'cycling' }), m.invalidBlock],
    ['a block starting on a Tuesday', withBlock({ startWeek: '2026-03-03' }), m.invalidBlock],
    ['a block starting on no date', withBlock({ startWeek: '2026-02-30' }), m.invalidBlock],
    ['a block with negative km', withBlock({ startKm: -1 }), m.invalidBlock],
    ['a block with endless km', '{"kind":"paceloom-plan","version":1,"startWeek":"2026-03-02","races":[],"goals":[],"blocks":[' + JSON.stringify(block).replace('"peakKm":60', '"peakKm":1e999') + ']}', m.invalidBlock],
    ['a block with km as text', withBlock({ peakKm: '60' }), m.invalidBlock],
    ['a block with a negative override', withBlock({ overrides: { '1': -5 } }), m.invalidBlock],
    ['a block with an override outside it', withBlock({ overrides: { '8': 50 } }), m.invalidBlock],
    ['a block with an override key that is no week', withBlock({ overrides: { '-1': 50 } }), m.invalidBlock],
    ['a block with a lighter week outside it', withBlock({ cutbackWeeks: [8] }), m.invalidBlock],
    ['a block with 8 runs a week', withBlock({ runsPerWeek: 8 }), m.invalidBlock],
    ['a block with an unknown focus distance', withBlock({ focus: { distance: '15k' } }), m.invalidBlock],
    ['a block focus of 2 runs a week', withBlock({ focus: { distance: 'half', runsPerWeek: 2 } }), m.invalidBlock],
    ['a block that is not a record', text({ blocks: ['b1'] }), m.invalidBlock],
    ['a race without id', withRace({ id: undefined }), m.invalidRace],
    ['a race without date', withRace({ date: undefined }), m.invalidRace],
    ['a race without name', withRace({ name: undefined }), m.invalidRace],
    ['a race named with spaces', withRace({ name: '   ' }), m.invalidRace],
    ['a race on no date', withRace({ date: '2026-13-01' }), m.invalidRace],
    ['a race of priority a', withRace({ priority: 'a' }), m.invalidRace],
    ['a race of an unknown lane', withRace({ lane: 'swim' }), m.invalidRace],
    ['a race with a result of 0', withRace({ resultTimeS: 0 }), m.invalidRace],
    ['a marathon in 90 minutes', withRace({ resultTimeS: 5430 }), m.invalidRace],
    ['a race with a negative distance', withRace({ distanceM: -5 }), m.invalidRace],
  ])('refuses %s', (_, input, message) => {
    expect(() => parsePlanFile(input)).toThrow(new Error(message));
  });

  // What no field of the block editor, the race form or the goal form would take, and a file's own weeks.
  const consistency = { kind: 'consistency', id: 'g2', label: 'Steady', lane: 'run', minWeeklyKm: 40 };
  const longTerm = { kind: 'longTerm', id: 'g3', label: 'Sub 3', distanceM: 42_195, targetTimeS: 10_800, byDate: '2026-10-04' };
  it.each([
    ['a block starting at 1e9 km', withBlock({ startKm: 1e9 }), m.invalidBlock],
    ['a block peaking at 1001 km', withBlock({ peakKm: 1001 }), m.invalidBlock],
    ['a week override of 1e12 km', withBlock({ overrides: { '2': 1e12 } }), m.invalidBlock],
    ['a cutback share of -5', withBlock({ cutbackFactor: -5 }), m.invalidBlock],
    ['a cutback share of 1e6', withBlock({ cutbackFactor: 1e6 }), m.invalidBlock],
    ['a cutback share of half the week', withBlock({ cutbackFactor: 0.5 }), m.invalidBlock],
    ['a block of 104 weeks from 28 Dec 2099', text({ startWeek: '2099-12-28', endWeek: undefined, blocks: [{ ...block, startWeek: '2099-12-28', weeks: 104 }] }), m.invalidBlock],
    ['a block whose second week is past 2099', text({ startWeek: '2099-12-28', endWeek: undefined, blocks: [{ ...block, startWeek: '2099-12-28', weeks: 2 }] }), m.invalidBlock],
    ['a race of 1e9 m', withRace({ distanceM: 1e9 }), m.invalidRace],
    ['a race of 0 m', withRace({ distanceM: 0 }), m.invalidRace],
    ['a result for a race still ahead', withRace({ date: '2026-06-02', resultTimeS: 10_800 }), m.invalidRace],
    ['a race goal of -1 s', text({ goals: [{ ...goal, targetTimeS: -1 }] }), m.invalidGoal],
    ['a marathon goal of one hour', text({ goals: [{ ...goal, targetTimeS: 3600 }] }), m.invalidGoal],
    ['a goal for a missing race of 0 s', text({ goals: [{ ...goal, raceId: 'gone', targetTimeS: 0 }] }), m.invalidGoal],
    ['a consistency goal of -50 km', text({ goals: [{ ...consistency, minWeeklyKm: -50 }] }), m.invalidGoal],
    ['a consistency goal of 0 km', text({ goals: [{ ...consistency, minWeeklyKm: 0 }] }), m.invalidGoal],
    ['a long-term goal of 1e7 m', text({ goals: [{ ...longTerm, distanceM: 1e7 }] }), m.invalidGoal],
    ['a long-term marathon goal in 1:30:00', text({ goals: [{ ...longTerm, targetTimeS: 5400 }] }), m.invalidGoal],
    ['a long-term goal of -1 s', text({ goals: [{ ...longTerm, targetTimeS: -1 }] }), m.invalidGoal],
    ['an end week before the start week', text({ endWeek: '2026-02-23' }), m.endsBeforeStart],
    ['a block before the start week', withBlock({ startWeek: '2026-02-23' }), m.outsideWeeks],
    ['a block past the end week', withBlock({ weeks: 11 }), m.outsideWeeks],
    ['a race before the start week', withRace({ date: '2026-03-01' }), m.outsideWeeks],
    ['a race after the Monday that follows the end week', withRace({ date: '2026-05-12' }), m.outsideWeeks],
    ['a block before the start week of a file without end week', text({ endWeek: undefined, blocks: [{ ...block, startWeek: '2026-02-23' }] }), m.outsideWeeks],
  ])('refuses, as the forms would, %s', (_, input, message) => {
    expect(() => parsePlanFile(input)).toThrow(new Error(message));
  });

  it('reports the first failing check: blocks before races', () => {
    expect(() => parsePlanFile(text({ blocks: [{ ...block, weeks: 0 }], races: [{ ...race, name: '' }] }))).toThrow(m.invalidBlock);
  });
});
