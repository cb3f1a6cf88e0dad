import { act, renderHook, waitFor } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { makeBlock, makeRace } from '../../engine/plan/fixtures';
import type { RecordWrite } from '../../engine/edits/planWrites';
import type { Goal, Plan } from '../../engine/types';
import { commands } from '../../platform/commands';
import { useAppData } from '../data/useAppData';
import { type FakeCore, installFakeCore } from '../../testing/fakeCore';
import { type PlanEditing, usePlanEditing } from './usePlanEditing';

afterEach(() => vi.unstubAllGlobals());

const raceGoal = (id: string, raceId = 'r1'): Goal => ({ kind: 'race', id, label: `Goal ${id}`, raceId, targetTimeS: 11_400 });
const base = makeBlock({ id: 'b1', name: 'Base' });
const storedPlan: Plan = {
  races: [makeRace({ id: 'r1', name: 'Spring Marathon' }), makeRace({ id: 'r0', name: 'Winter 10K', date: '2026-02-01' })],
  goals: [raceGoal('g1'), raceGoal('g0', 'r0'), raceGoal('g2')],
  blocks: [base],
  commute: { kmPerWeek: 40, exceptions: { '2026-03-02': 12 } },
};

function useHarness() {
  const [error, setError] = useState('');
  const store = useAppData(commands, setError);
  const editing = usePlanEditing(store, commands, setError);
  return { error, data: store.data, reloadAll: store.reloadAll, ...editing };
}

async function loaded(core: FakeCore) {
  const hook = renderHook(useHarness);
  await act(() => hook.result.current.reloadAll());
  expect(hook.result.current.data.plan).not.toBeNull();
  core.calls.length = 0;
  return hook;
}

const writes = (core: FakeCore) => core.commands().filter((name) => !/^(get_|list_)/.test(name));

/** The writes each plan change carried, as "kind id", one list per plan change sent. */
const planChanges = (core: FakeCore) =>
  core.calls
    .filter((call) => call.command === 'apply_plan_change')
    .map((call) =>
      (call.args.writes as RecordWrite[]).map((write) => {
        switch (write.kind) {
          case 'saveRace':
            return `${write.kind} ${write.race.id}`;
          case 'saveGoal':
            return `${write.kind} ${write.goal.id}`;
          case 'saveBlock':
            return `${write.kind} ${write.block.id}`;
          default:
            return `${write.kind} ${write.id}`;
        }
      }),
    );
const goalIds = (plan: Plan | null | undefined) => plan?.goals.map((goal) => goal.id);

describe('plan editing', () => {
  it('deletes a race with its goals in one undo step, and undo brings back the race and its goals in their places', async () => {
    const core = installFakeCore({ plan: storedPlan });
    const { result } = await loaded(core);
    await act(() => result.current.actions.deleteRace('r1'));
    expect(result.current.data.plan?.goals.map((goal) => goal.id)).toEqual(['g0']);
    expect(core.state.plan.races.map((race) => race.id)).toEqual(['r0']);
    expect(result.current.undoStack).toHaveLength(1);

    await act(() => result.current.undoLast());
    expect(writes(core)).toEqual(['delete_race', 'apply_plan_change']);
    expect(planChanges(core)).toEqual([['saveRace r1', 'deleteGoal g0', 'saveGoal g1', 'saveGoal g0', 'saveGoal g2']]);
    expect(goalIds(core.state.plan)).toEqual(['g1', 'g0', 'g2']);
    expect(goalIds(result.current.data.plan)).toEqual(['g1', 'g0', 'g2']);
    expect(result.current.data.plan?.races.map((race) => race.id).sort()).toEqual(['r0', 'r1']);
    expect(result.current.undoStack).toHaveLength(0);
  });

  it('undoes a plan part that added a race, a goal and two blocks: the goal, the blocks, then the race', async () => {
    const core = installFakeCore({ plan: { ...storedPlan, races: [], goals: [] } });
    const { result } = await loaded(core);
    const race = makeRace({ id: 'r2', name: 'Autumn Half', date: '2026-10-04' });
    const goal = raceGoal('g3', 'r2');
    const blocks = [makeBlock({ id: 'b2', startWeek: '2026-06-01' }), makeBlock({ id: 'b3', startWeek: '2026-08-03' })];
    const before = { races: [], goals: [], blocks: [] };
    await act(() => result.current.actions.replacePart(before, { races: [race], goals: [goal], blocks }, 'Plan for Autumn Half'));
    expect(writes(core)).toEqual(['apply_plan_change']);
    expect(planChanges(core)).toEqual([['saveRace r2', 'saveGoal g3', 'saveBlock b2', 'saveBlock b3']]);
    expect(result.current.undoStack).toHaveLength(1);
    core.calls.length = 0;
    await act(() => result.current.undoLast());
    expect(writes(core)).toEqual(['apply_plan_change']);
    expect(planChanges(core)).toEqual([['deleteGoal g3', 'deleteBlock b2', 'deleteBlock b3', 'deleteRace r2']]);
    expect(core.state.plan.blocks.map((block) => block.id)).toEqual(['b1']);
    expect(result.current.data.plan?.races).toEqual([]);
  });

  it('undoing an accepted plan puts the race goals it replaced back in their places in the goals list', async () => {
    const core = installFakeCore({ plan: storedPlan });
    const { result } = await loaded(core);
    const [spring] = storedPlan.races;
    const incoming = { races: [makeRace({ id: 'r5', name: 'Coach Marathon' })], goals: [raceGoal('g5', 'r5')], blocks: [makeBlock({ id: 'b5' })] };
    await act(() => result.current.actions.replacePart({ races: [spring], goals: [raceGoal('g1'), raceGoal('g2')], blocks: [base] }, incoming, 'accept “Coach plan”'));
    expect(goalIds(core.state.plan)).toEqual(['g0', 'g5']);
    await act(() => result.current.undoLast());
    expect(goalIds(core.state.plan)).toEqual(['g1', 'g0', 'g2']);
    expect(goalIds(result.current.data.plan)).toEqual(['g1', 'g0', 'g2']);
    expect(core.state.plan.blocks).toEqual([base]);
    expect(writes(core)).toEqual(['apply_plan_change', 'apply_plan_change']);
  });

  it('a write refused in the middle of a plan change stores nothing, says so and leaves no undo step', async () => {
    const core = installFakeCore({ plan: storedPlan });
    const { result } = await loaded(core);
    core.fail('upsert_race', 'race inserts refused');
    const incoming = { races: [makeRace({ id: 'r5', name: 'Coach Marathon' })], goals: [raceGoal('g5', 'r5')], blocks: [makeBlock({ id: 'b5' })] };
    let stored: boolean | undefined;
    await act(async () => {
      stored = await result.current.actions.replacePart({ races: [storedPlan.races[0]], goals: [raceGoal('g1'), raceGoal('g2')], blocks: [base] }, incoming, 'accept');
    });
    expect(stored).toBe(false);
    expect(result.current.error).toBe('Could not save the plan: race inserts refused. Nothing was changed.');
    expect(core.state.plan).toEqual(storedPlan);
    await waitFor(() => expect(result.current.data.plan).toEqual(storedPlan));
    expect(result.current.undoStack).toEqual([]);
  });

  it('records nothing and sends nothing for an unchanged block or an unknown deletion', async () => {
    const core = installFakeCore({ plan: storedPlan });
    const { result } = await loaded(core);
    await act(() => result.current.actions.saveBlock({ ...base }));
    await act(() => result.current.actions.deleteGoal('nope'));
    expect(core.calls).toEqual([]);
    expect(result.current.undoStack).toEqual([]);
  });

  it('removes a commute exception and undo writes the old km again', async () => {
    const core = installFakeCore({ plan: storedPlan });
    const { result } = await loaded(core);
    await act(() => result.current.actions.setCommuteException('2026-03-02', null));
    expect(result.current.data.plan?.commute.exceptions).toEqual({});
    await act(() => result.current.undoLast());
    expect(core.calls.map((call) => call.args)).toEqual([
      { weekStart: '2026-03-02', km: null },
      { weekStart: '2026-03-02', km: 12 },
    ]);
    expect(result.current.data.plan?.commute.exceptions).toEqual({ '2026-03-02': 12 });
  });

  it('takes before from the newest data, so two saves in one turn undo one at a time', async () => {
    const core = installFakeCore({ plan: storedPlan });
    const { result } = await loaded(core);
    await act(async () => {
      void result.current.actions.saveBlock({ ...base, weeks: 9 });
      await result.current.actions.saveBlock({ ...base, weeks: 10 });
    });
    await act(() => result.current.undoLast());
    expect(core.state.plan.blocks[0].weeks).toBe(9);
    await act(() => result.current.undoLast());
    expect(core.state.plan.blocks[0].weeks).toBe(8);
  });

  it('keeps the newest 50 changes', async () => {
    const core = installFakeCore({ plan: storedPlan });
    const { result } = await loaded(core);
    for (let km = 1; km <= 51; km++) await act(() => result.current.actions.setCommuteKm(km));
    expect(result.current.undoStack).toHaveLength(50);
    expect(result.current.undoStack[0]).toEqual({ kind: 'commuteKm', before: 1, after: 2 });
  });

  it('reports a refused write, reloads the stored plan and leaves no undo step for what was not stored', async () => {
    const core = installFakeCore({ plan: storedPlan });
    const { result } = await loaded(core);
    await act(() => result.current.actions.setCommuteKm(50));
    core.fail('upsert_block', 'disk full');
    await act(() => result.current.actions.saveBlock({ ...base, weeks: 12 }));
    expect(result.current.error).toBe('Could not save “Base”: disk full');
    await waitFor(() => expect(result.current.data.plan?.blocks[0].weeks).toBe(8));
    expect(core.commands()).toContain('get_plan');
    expect(result.current.undoStack).toEqual([{ kind: 'commuteKm', before: 40, after: 50 }]);
  });

  it.each<[string, string, (editing: PlanEditing) => Promise<unknown>, string]>([
    ['week', 'save_week_edits', (e) => e.onSaveEdits({ weekStart: '2026-03-02', sessions: { s: { deleted: true } }, added: [] }), 'Could not save the week: locked'],
    ['test', 'upsert_fitness_test', (e) => e.onSaveTest({ id: 't1', date: '2026-03-03', distanceM: 7000, durationS: 1800 }), 'Could not save the test: locked'],
    ['finding', 'set_finding_ignored', (e) => e.writeIgnored('rule:x', true), 'Could not update the finding: locked'],
  ])('names a failed %s write', async (_name, command, edit, text) => {
    const core = installFakeCore({ plan: storedPlan });
    const { result } = await loaded(core);
    core.fail(command, 'locked');
    await act(() => edit(result.current));
    expect(result.current.error).toBe(text);
  });

  it('takes a refused week edit off the screen when the store cannot be read either, so no later write stores it', async () => {
    const core = installFakeCore({ plan: storedPlan });
    const { result } = await loaded(core);
    const edits = (title: string) => ({ weekStart: '2026-03-02', sessions: { s: { title } }, added: [] });
    for (const command of ['save_week_edits', 'list_week_edits', 'get_plan']) core.fail(command, 'database is locked');
    expect(await act(() => result.current.onSaveEdits(edits('Locked intervals')))).toBe(false);
    expect(result.current.data.weekEdits.get('2026-03-02')).toBeUndefined();
    for (const command of ['save_week_edits', 'list_week_edits', 'get_plan']) core.succeed(command);
    // The next edit of the week is made from the week as the page holds it, as the Week view makes it.
    const held = result.current.data.weekEdits.get('2026-03-02') ?? { weekStart: '2026-03-02', sessions: {}, added: [] };
    await act(() => result.current.onSaveEdits({ ...held, sessions: { ...held.sessions, t: { deleted: true } } }));
    const stored = core.calls.filter((call) => call.command === 'save_week_edits').at(-1)?.args.edits;
    expect(stored).toEqual({ weekStart: '2026-03-02', sessions: { t: { deleted: true } }, added: [] });
  });

  it('refuses a blocks change with an invalid block before its first command, and records nothing', async () => {
    const core = installFakeCore({ plan: storedPlan });
    const { result } = await loaded(core);
    const after = [makeBlock({ id: 'b2', name: 'Long', weeks: 105 }), makeBlock({ id: 'b3', startWeek: '2027-01-04' })];
    await act(() => result.current.actions.replaceBlocks([base], after, 'Plan for Spring Marathon'));
    expect(result.current.error).toBe('Could not save the blocks: invalid block “Long”. Nothing was changed.');
    expect(core.calls).toEqual([]);
    expect(result.current.undoStack).toEqual([]);
    expect(result.current.data.plan?.blocks).toEqual([base]);
  });
});

describe('reloads around writes', () => {
  it('drops a reload that read the plan before a newer write, and reloads afresh', async () => {
    const core = installFakeCore({ plan: storedPlan });
    const { result } = await loaded(core);
    const held = core.hold('get_plan');
    let reload: Promise<void> = Promise.resolve();
    act(() => {
      reload = result.current.reloadAll();
    });
    await held.reached;
    await act(() => result.current.actions.saveBlock({ ...base, weeks: 11 }));
    held.release();
    await act(() => reload);
    await waitFor(() => expect(core.commands().filter((name) => name === 'get_plan')).toHaveLength(2));
    expect(result.current.data.plan?.blocks[0].weeks).toBe(11);
  });

  it('waits for a running write before the fresh reload', async () => {
    const core = installFakeCore({ plan: storedPlan });
    const { result } = await loaded(core);
    const write = core.hold('upsert_block');
    let saving: Promise<boolean> = Promise.resolve(true);
    act(() => {
      saving = result.current.actions.saveBlock({ ...base, weeks: 11 });
    });
    await write.reached;
    await act(() => result.current.reloadAll());
    expect(result.current.data.plan?.blocks[0].weeks).toBe(11);
    const reads = core.commands().filter((name) => name === 'get_plan').length;
    write.release();
    await act(() => saving);
    await waitFor(() => expect(core.commands().filter((name) => name === 'get_plan')).toHaveLength(reads + 1));
    expect(result.current.data.plan?.blocks[0].weeks).toBe(11);
  });
});
