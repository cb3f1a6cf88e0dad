import { describe, expect, it } from 'vitest';
import { makeBlock, makePlan, makeRace } from '../../engine/plan/fixtures';
import { type MacroViewAction, type MacroViewState, initialMacroViewState, macroViewReducer } from './macroViewState';
import { initialLibraryForm } from './planLibraryModel';

const today = '2026-03-04';
const plan = makePlan({ races: [makeRace({ date: '2026-10-04' })] });
const block = makeBlock();
const fresh = initialLibraryForm(plan, today);
const base = initialMacroViewState('b1');

const run = (actions: MacroViewAction[], from: MacroViewState = base) => actions.reduce(macroViewReducer, from);

describe('macroViewReducer', () => {
  const cases: { name: string; actions: MacroViewAction[]; expected: Partial<MacroViewState> }[] = [
    { name: 'starts with the block asked for selected and nothing open', actions: [], expected: { selectedId: 'b1', library: null, slot: null, shareOpen: false } },
    { name: 'a selection ends the editor preview', actions: [{ type: 'editPreview', block }, { type: 'select', id: 'b2' }], expected: { selectedId: 'b2', editPreview: null } },
    { name: 'an editor preview is not a drag', actions: [{ type: 'editPreview', block }], expected: { editPreview: block, dragPreviewing: false } },
    { name: 'a drag previews until it ends', actions: [{ type: 'dragPreview', block }], expected: { editPreview: block, dragPreviewing: true } },
    { name: 'a drag that ends shows the plan again', actions: [{ type: 'dragPreview', block }, { type: 'dragPreview', block: null }], expected: { editPreview: null, dragPreviewing: false } },
    {
      name: 'a picked spot clears the selection; the block added there selects it and clears the spot',
      actions: [{ type: 'pickSlot', slot: { lane: 'run', weekStart: '2026-03-09' } }, { type: 'blockAdded', id: 'b9' }],
      expected: { selectedId: 'b9', slot: null },
    },
    { name: 'the library opens with a fresh form and clears the selection', actions: [{ type: 'toggleLibrary', plan, today }], expected: { library: fresh, selectedId: null } },
    { name: 'the library toggles closed', actions: [{ type: 'toggleLibrary', plan, today }, { type: 'toggleLibrary', plan, today }], expected: { library: null } },
    {
      name: 'a plan dropped on a week opens the library starting there',
      actions: [{ type: 'dropPlan', week: '2026-05-04', plan, today }],
      expected: { library: { ...fresh, mode: 'start', startWeek: '2026-05-04' }, selectedId: null },
    },
    {
      name: 'a plan dropped on an open library keeps its other choices',
      actions: [{ type: 'toggleLibrary', plan, today }, { type: 'libraryForm', form: { ...fresh, peakOverride: 70 } }, { type: 'dropPlan', week: '2026-05-04', plan, today }],
      expected: { library: { ...fresh, peakOverride: 70, mode: 'start', startWeek: '2026-05-04' } },
    },
    { name: 'a form change while the library is closed is dropped', actions: [{ type: 'libraryForm', form: fresh }], expected: { library: null } },
    { name: 'closing the library drops its form', actions: [{ type: 'toggleLibrary', plan, today }, { type: 'closeLibrary' }], expected: { library: null } },
    { name: 'the share card and the table toggle', actions: [{ type: 'toggleShare' }, { type: 'toggleTable' }, { type: 'toggleTable' }], expected: { shareOpen: true, tableShown: false } },
    { name: 'the share card closes', actions: [{ type: 'toggleShare' }, { type: 'closeShare' }], expected: { shareOpen: false } },
    { name: 'zoom, race edit and commute are kept as given', actions: [{ type: 'zoom', zoom: 5 }, { type: 'editRace', id: 'r1' }, { type: 'addCommute' }], expected: { zoom: 5, raceEditId: 'r1', commuteForced: true } },
  ];
  it.each(cases)('$name', ({ actions, expected }) => {
    expect(run(actions)).toMatchObject(expected);
  });

  it('never changes the state it is given', () => {
    const frozen = Object.freeze({ ...base });
    expect(() => run([{ type: 'toggleLibrary', plan, today }, { type: 'select', id: null }, { type: 'toggleShare' }], frozen)).not.toThrow();
    expect(frozen).toEqual(base);
  });
});
