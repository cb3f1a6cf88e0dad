/**
 * What the Macro plan view shows besides the plan: the zoom, the selection, the open cards and the
 * previews. A pure reducer, so each step the view takes is one named action.
 */
import type { Block, Plan } from '../../engine/types';
import type { Zoom } from './MacroToolRow';
import { type LibraryForm, initialLibraryForm } from './planLibraryModel';
import type { PlanSlot } from './timeline/planTimelineTypes';

export interface MacroViewState {
  zoom: Zoom;
  selectedId: string | null;
  /** The block an editor or a drag previews on the timeline. */
  editPreview: Block | null;
  /** While a drag previews: the checks then follow the plan only when the pointer rests. */
  dragPreviewing: boolean;
  /** The empty spot picked for a new block. */
  slot: PlanSlot | null;
  raceEditId: string | null;
  /** The plan library's form; null while the library is closed. */
  library: LibraryForm | null;
  shareOpen: boolean;
  tableShown: boolean;
  commuteForced: boolean;
}

export type MacroViewAction =
  | { type: 'zoom'; zoom: Zoom }
  | { type: 'select'; id: string | null }
  | { type: 'editPreview'; block: Block | null }
  | { type: 'dragPreview'; block: Block | null }
  | { type: 'pickSlot'; slot: PlanSlot }
  | { type: 'clearSlot' }
  | { type: 'blockAdded'; id: string }
  | { type: 'editRace'; id: string | null }
  | { type: 'toggleLibrary'; plan: Plan; today: string }
  | { type: 'dropPlan'; week: string; plan: Plan; today: string }
  | { type: 'libraryForm'; form: LibraryForm }
  | { type: 'closeLibrary' }
  | { type: 'toggleShare' }
  | { type: 'closeShare' }
  | { type: 'toggleTable' }
  | { type: 'addCommute' };

export function initialMacroViewState(selectedId: string | null): MacroViewState {
  return {
    zoom: 1,
    selectedId,
    editPreview: null,
    dragPreviewing: false,
    slot: null,
    raceEditId: null,
    library: null,
    shareOpen: false,
    tableShown: false,
    commuteForced: false,
  };
}

function select(state: MacroViewState, id: string | null): MacroViewState {
  return { ...state, selectedId: id, editPreview: null };
}

function startingOn(form: LibraryForm, week: string): LibraryForm {
  return { ...form, mode: 'start', startWeek: week };
}

export function macroViewReducer(state: MacroViewState, action: MacroViewAction): MacroViewState {
  switch (action.type) {
    case 'zoom':
      return { ...state, zoom: action.zoom };
    case 'select':
      return select(state, action.id);
    case 'editPreview':
      return { ...state, editPreview: action.block };
    case 'dragPreview':
      return { ...state, editPreview: action.block, dragPreviewing: action.block !== null };
    case 'pickSlot':
      return { ...select(state, null), slot: action.slot };
    case 'clearSlot':
      return { ...state, slot: null };
    case 'blockAdded':
      return { ...select(state, action.id), slot: null };
    case 'editRace':
      return { ...state, raceEditId: action.id };
    case 'toggleLibrary':
      return { ...select(state, null), library: state.library ? null : initialLibraryForm(action.plan, action.today) };
    case 'dropPlan': {
      // A plan dropped on a week starts there, in the open library's form or in a new one.
      const form = state.library ?? initialLibraryForm(action.plan, action.today);
      return { ...select(state, null), library: startingOn(form, action.week) };
    }
    case 'libraryForm':
      return state.library ? { ...state, library: action.form } : state;
    case 'closeLibrary':
      return { ...state, library: null };
    case 'toggleShare':
      return { ...state, shareOpen: !state.shareOpen };
    case 'closeShare':
      return { ...state, shareOpen: false };
    case 'toggleTable':
      return { ...state, tableShown: !state.tableShown };
    case 'addCommute':
      return { ...state, commuteForced: true };
  }
}
