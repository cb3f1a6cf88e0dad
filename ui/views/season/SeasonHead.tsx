import type { KeyboardEvent } from 'react';
import { type BuildWindow } from '../../engine/season/buildWindows';
import { radioStep } from '../../platform/widgets/radioKeys';
import type { GoalTarget } from '../../engine/season/goalTargets';
import { headLine, headTitle, windowOptionLabel } from './seasonViewTexts';

export interface SeasonHeadProps {
  windows: readonly BuildWindow[];
  shown: BuildWindow;
  weeks: number;
  goal: GoalTarget | null;
  today: string;
  onChoose: (windowId: string) => void;
}

/** The shown build's name and span, and, with more than one build, the chooser between them. */
export function SeasonHead({ windows, shown, weeks, goal, today, onChoose }: SeasonHeadProps) {
  return (
    <header className="season-head">
      <div>
        <h2>{headTitle(shown)}</h2>
        <div className="muted">{headLine(shown, weeks, goal)}</div>
      </div>
      {windows.length > 1 && (
        <div className="seg-group" role="radiogroup" aria-label="Build" onKeyDown={(event) => chooseByArrow(event, windows, shown, onChoose)}>
          {windows.map((window) => {
            const on = window.id === shown.id;
            return (
              <button
                key={window.id}
                type="button"
                role="radio"
                aria-checked={on}
                tabIndex={on ? 0 : -1}
                className={`seg${on ? ' active' : ''}`}
                onClick={() => onChoose(window.id)}
              >
                {windowOptionLabel(window, today)}
              </button>
            );
          })}
        </div>
      )}
    </header>
  );
}

/** A radio group is one Tab stop: the arrow keys choose the previous or next build, and the focus follows. */
function chooseByArrow(event: KeyboardEvent<HTMLElement>, windows: readonly BuildWindow[], shown: BuildWindow, onChoose: (id: string) => void) {
  const index = windows.findIndex((window) => window.id === shown.id);
  const to = radioStep(event.key, index, windows.length);
  if (to === null) return;
  event.preventDefault();
  onChoose(windows[to].id);
  // The chosen radio is already in the group, only not yet checked.
  event.currentTarget.querySelectorAll<HTMLElement>('[role="radio"]')[to]?.focus();
}
