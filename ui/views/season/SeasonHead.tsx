import { type BuildWindow } from '../../engine/season/buildWindows';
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
        <div className="seg-group" role="radiogroup" aria-label="Build">
          {windows.map((window) => {
            const on = window.id === shown.id;
            return (
              <button
                key={window.id}
                type="button"
                role="radio"
                aria-checked={on}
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
