import { describe, expect, it } from 'vitest';
import type { Change } from './changes';
import { invertChange } from './changes';
import { planPartChange } from './changeRecords';
import { changeCommand, changeRefusal, changeSteps } from './changeSteps';
import type { ChangeStep } from './planWrites';
import { makeBlock, makePlan, makeRace } from '../plan/fixtures';
import type { Goal } from '../types';

const goal = (id: string, raceId = 'r1'): Goal => ({ kind: 'race', id, label: `Goal ${id}`, raceId, targetTimeS: 11_400 });
const b1 = makeBlock({ id: 'b1' });
const b2 = makeBlock({ id: 'b2', startWeek: '2026-04-27' });
const b3 = makeBlock({ id: 'b3', startWeek: '2026-06-22' });
const race = makeRace({ id: 'r1' });

/** A step as "kind id" for a compact expectation. */
function named(step: ChangeStep): string {
  switch (step.kind) {
    case 'saveBlock':
      return `saveBlock ${step.block.id}`;
    case 'saveRace':
      return `saveRace ${step.race.id}`;
    case 'saveGoal':
      return `saveGoal ${step.goal.id}`;
    case 'saveTest':
      return `saveTest ${step.test.id}`;
    case 'saveWeekEdits':
      return `saveWeekEdits ${step.edits.weekStart}`;
    case 'setCommuteKm':
      return `setCommuteKm ${step.km}`;
    case 'setCommuteException':
      return `setCommuteException ${step.weekStart} ${step.km}`;
    case 'planChange':
      return `planChange “${step.what}”`;
    default:
      return `${step.kind} ${step.id}`;
  }
}

const order = (change: Change) => changeSteps(change).map(named);

describe('changeSteps', () => {
  it.each<[string, Change, string[]]>([
    ['a saved block', { kind: 'block', before: null, after: b1 }, ['saveBlock b1']],
    ['a deleted block', { kind: 'block', before: b1, after: null }, ['deleteBlock b1']],
    ['blocks: deletions first, then every after block in order', { kind: 'blocks', before: [b1, b2], after: [b3, b2], label: 'x' }, ['deleteBlock b1', 'saveBlock b3', 'saveBlock b2']],
    ['a saved race never saves goals', { kind: 'race', before: race, after: { ...race, name: 'New' }, goals: [goal('g1')] }, ['saveRace r1']],
    ['a race added back brings its goals', { kind: 'race', before: null, after: race, goals: [goal('g1'), goal('g2')] }, ['saveRace r1', 'saveGoal g1', 'saveGoal g2']],
    [
      'a race added back writes the goals after its own again, each in its old place',
      { kind: 'race', before: null, after: race, goals: [goal('g1'), goal('g3')], goalsInPlace: [goal('g1'), goal('g2'), goal('g3'), goal('g4')] },
      ['saveRace r1', 'deleteGoal g2', 'deleteGoal g4', 'saveGoal g1', 'saveGoal g2', 'saveGoal g3', 'saveGoal g4'],
    ],
    ['a deleted race', { kind: 'race', before: race, after: null, goals: [goal('g1')], goalsInPlace: [goal('g1'), goal('g2')] }, ['deleteRace r1']],
    ['a deleted goal', { kind: 'goal', before: goal('g1'), after: null }, ['deleteGoal g1']],
    ['the commute', { kind: 'commuteKm', before: 40, after: 50 }, ['setCommuteKm 50']],
    ['a removed exception', { kind: 'commuteException', before: 10, after: null, weekStart: '2026-03-02' }, ['setCommuteException 2026-03-02 null']],
    ['week edits', { kind: 'weekEdits', before: { weekStart: '2026-03-02', sessions: {}, added: [] }, after: { weekStart: '2026-03-02', sessions: { s: { deleted: true } }, added: [] } }, ['saveWeekEdits 2026-03-02']],
    ['a deleted test', { kind: 'test', before: { id: 't1', date: '2026-01-01', distanceM: 1, durationS: 1 }, after: null }, ['deleteTest t1']],
  ])('%s', (_name, change, steps) => expect(order(change)).toEqual(steps));

  it('undoes a plan part that added a race, a goal and two blocks: goal, then blocks, then race', () => {
    const added: Change = {
      kind: 'planPart',
      before: { races: [], goals: [], blocks: [] },
      after: { races: [race], goals: [goal('g1')], blocks: [b1, b2] },
      label: 'accept the plan file',
    };
    expect(order(added)).toEqual(['saveRace r1', 'saveGoal g1', 'saveBlock b1', 'saveBlock b2']);
    expect(order(invertChange(added))).toEqual(['deleteGoal g1', 'deleteBlock b1', 'deleteBlock b2', 'deleteRace r1']);
  });

  it('undoing an accepted plan puts the goals it replaced back in their places, not after the others', () => {
    const old = makeRace({ id: 'r0' });
    const plan = makePlan({ races: [old], goals: [goal('g0', 'x'), goal('g1', 'r0'), goal('g2', 'x'), goal('g3', 'r0'), goal('g4', 'x')], blocks: [b1] });
    const accepted = planPartChange(plan, { races: [old], goals: [goal('g1', 'r0'), goal('g3', 'r0')], blocks: [b1] }, { races: [race], goals: [goal('g9')], blocks: [b2] }, 'accept');
    expect(order(accepted)).toEqual(['deleteGoal g1', 'deleteGoal g3', 'deleteBlock b1', 'deleteRace r0', 'saveRace r1', 'saveGoal g9', 'saveBlock b2']);
    expect(order(invertChange(accepted))).toEqual([
      'deleteGoal g9',
      'deleteBlock b2',
      'deleteRace r1',
      'saveRace r0',
      'deleteGoal g2',
      'deleteGoal g4',
      'saveGoal g1',
      'saveGoal g2',
      'saveGoal g3',
      'saveGoal g4',
      'saveBlock b1',
    ]);
  });

  it('a plan part whose goals all stay has no goals to put back', () => {
    const plan = makePlan({ races: [race], goals: [goal('g1'), goal('g2')] });
    const change = planPartChange(plan, { races: [race], goals: [goal('g1')], blocks: [] }, { races: [race], goals: [{ ...goal('g1'), label: 'Faster' }], blocks: [] }, 'x');
    expect(change.kind === 'planPart' && change.before).toEqual({ races: [race], goals: [goal('g1')], blocks: [] });
  });
});

describe('changeCommand', () => {
  it.each<[string, Change, string | null]>([
    ['a single write goes as it is', { kind: 'block', before: null, after: b1 }, 'saveBlock b1'],
    ['one block of a blocks change is one write too', { kind: 'blocks', before: [], after: [b1], label: 'x' }, 'saveBlock b1'],
    ['a blocks change of nothing sends nothing', { kind: 'blocks', before: [], after: [], label: 'x' }, null],
    ['several blocks go as one plan change', { kind: 'blocks', before: [b1], after: [b2], label: 'x' }, 'planChange “save the blocks”'],
    ['a plan part', { kind: 'planPart', before: { races: [], goals: [], blocks: [] }, after: { races: [race], goals: [goal('g1')], blocks: [] }, label: 'x' }, 'planChange “save the plan”'],
    ['a race added back with its goals', { kind: 'race', before: null, after: race, goals: [goal('g1')] }, 'planChange “save “City Marathon””'],
    ['a race saved alone', { kind: 'race', before: null, after: race, goals: [] }, 'saveRace r1'],
    ['week edits', { kind: 'weekEdits', before: { weekStart: '2026-03-02', sessions: {}, added: [] }, after: { weekStart: '2026-03-02', sessions: {}, added: [] } }, 'saveWeekEdits 2026-03-02'],
  ])('%s', (_name, change, command) => {
    const step = changeCommand(change);
    expect(step && named(step)).toBe(command);
  });

  it('the plan change holds every write of the change, in order', () => {
    const change: Change = { kind: 'blocks', before: [b1, b2], after: [b3, b2], label: 'x' };
    const step = changeCommand(change);
    expect(step?.kind === 'planChange' && step.writes).toEqual(changeSteps(change));
  });
});

describe('changeRefusal', () => {
  const tooLong = makeBlock({ id: 'b9', name: 'Forever', weeks: 105 });

  it.each<[string, Change, string | null]>([
    ['valid blocks', { kind: 'blocks', before: [b1], after: [b2, b3], label: 'x' }, null],
    ['a block over 104 weeks among several', { kind: 'blocks', before: [b1], after: [b2, tooLong], label: 'x' }, 'Could not save the blocks: invalid block “Forever”. Nothing was changed.'],
    ['a block on a Tuesday', { kind: 'blocks', before: [], after: [b1, makeBlock({ id: 'b8', name: 'Tue', startWeek: '2026-03-03' })], label: 'x' }, 'Could not save the blocks: invalid block “Tue”. Nothing was changed.'],
    ['a plan part with a nameless race', { kind: 'planPart', before: { races: [], goals: [], blocks: [] }, after: { races: [makeRace({ name: ' ' })], goals: [goal('g1')], blocks: [] }, label: 'x' }, 'Could not save the plan: invalid race “ ”. Nothing was changed.'],
    ['a race added back with a broken goal', { kind: 'race', before: null, after: race, goals: [{ ...goal('g1'), targetTimeS: Number.NaN } as Goal] }, 'Could not save “City Marathon”: invalid goal “Goal g1”. Nothing was changed.'],
    ['a single write is left to the store', { kind: 'block', before: null, after: tooLong }, null],
    ['one block in a blocks change is one write too', { kind: 'blocks', before: [], after: [tooLong], label: 'x' }, null],
  ])('%s', (_name, change, refusal) => expect(changeRefusal(change)).toBe(refusal));
});
