/**
 * The views that "Where I stand", the first screen, does not show, each in a chunk of its own: the app's
 * first chunk, read and run before anything is on screen, holds only the shell and that first view. Each
 * is loaded once the data are painted (or when it is first shown, if that comes first) and is drawn at
 * once on every visit after that.
 */
import { type ComponentType, createElement, useEffect, useState } from 'react';
import type { StoredPlanChecks } from '../views/macro';
import type { SeasonData } from '../views/season';

interface LaterView<Props> {
  /** Draws nothing until the view's chunk is loaded, then the view. */
  View: ComponentType<Props>;
  load: () => Promise<void>;
}

function laterView<Props extends object>(importView: () => Promise<ComponentType<Props>>): LaterView<Props> {
  let loaded: ComponentType<Props> | null = null;
  let loading: Promise<void> | null = null;
  const load = () => {
    loading ??= importView().then(
      (view) => {
        loaded = view;
      },
      () => {
        // Tried again when the view is next shown.
        loading = null;
      },
    );
    return loading;
  };
  function View(props: Props) {
    const [, setLoaded] = useState(loaded !== null);
    useEffect(() => {
      if (loaded !== null) return;
      // A view left before its chunk came in is not drawn: the page (or a test's document) may be gone.
      let shown = true;
      void load().then(() => {
        if (shown) setLoaded(loaded !== null);
      });
      return () => {
        shown = false;
      };
    }, []);
    return loaded === null ? null : createElement(loaded, props);
  }
  return { View, load };
}

const macro = laterView(() => import('../views/macro').then((chunk) => chunk.MacroPlanView));
const season = laterView(() => import('../views/season').then((chunk) => chunk.SeasonView));
const week = laterView(() => import('../views/week').then((chunk) => chunk.WeekView));
const methods = laterView(() => import('../methods/MethodsView').then((chunk) => chunk.MethodsView));
const settings = laterView(() => import('./settings/SettingsView').then((chunk) => chunk.SettingsView));
const setup = laterView(() => import('./setup/SetupWizard').then((chunk) => chunk.SetupWizard));

export const MacroPlanView = macro.View;
export const SeasonView = season.View;
export const WeekView = week.View;
export const MethodsView = methods.View;
export const SettingsView = settings.View;
export const SetupWizard = setup.View;

/**
 * Works out what the first renders of the Macro plan and Season views read from the data (the stored
 * plan's checks; the current build's weeks, flags, forecast and alternatives), each step in a task of its
 * own once the view's code is in, so that a click waits behind one of them at most.
 */
export async function prepareViewsAhead(macro: StoredPlanChecks, season: SeasonData): Promise<void> {
  const [macroChunk, seasonChunk] = await Promise.all([import('../views/macro'), import('../views/season')]);
  for (const step of [() => macroChunk.checkStoredPlanAhead(macro), ...seasonChunk.seasonWorkAhead(season)]) {
    await new Promise((resolve) => window.setTimeout(resolve));
    step();
  }
}

/** Loads every later view's chunk. */
export async function loadLaterViews(): Promise<void> {
  await Promise.all([macro, season, week, methods, settings, setup].map((view) => view.load()));
}
