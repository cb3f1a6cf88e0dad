/**
 * Everything the root hands the views for changing plan data: the undoable actions, the finding switch,
 * and the undo stack with its undo. Built once, so that no view redraws because a callback changed.
 */
import { useState } from 'react';
import type { Commands } from '../../engine/commands/commands';
import type { AppStore } from '../data/useAppData';
import { createUndoableActions, type UndoableActions } from './undoableActions';
import { type UndoStack, useUndoStack } from './useUndoStack';
import { createWriters, type Writers } from './writers';

export type PlanEditing = UndoableActions & UndoStack & Pick<Writers, 'writeIgnored'>;

export function usePlanEditing(store: AppStore, commands: Commands, showError: (text: string) => void): PlanEditing {
  const [writers] = useState(() => createWriters(store.write, commands));
  const undo = useUndoStack(writers.runStep, showError);
  const [undoable] = useState(() => createUndoableActions(undo.recordChange, store.latest));
  return { ...undoable, ...undo, writeIgnored: writers.writeIgnored };
}
