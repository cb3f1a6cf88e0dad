import { useRef, useState } from 'react';
import type { Goal, Plan } from '../../../engine/types';
import { GoalForm } from './GoalForm';
import { goalKindLabels } from './goalForm';
import { goalDescription } from './goalTexts';
import { RowActions, rowAfterDelete } from './RowActions';
import { useFocusHandOff } from '../../../platform/hooks/useFocusHandOff';

export interface GoalsCardProps {
  plan: Plan;
  /** True once stored; a refused save keeps the form open with what was typed. */
  onSave: (goal: Goal) => Promise<boolean>;
  onDelete: (id: string) => Promise<unknown>;
}

export function GoalsCard({ plan, onSave, onDelete }: GoalsCardProps) {
  const [editing, setEditing] = useState<Goal | 'new' | null>(null);
  const [confirmId, setConfirmId] = useState<string | null>(null);
  const editedId = editing !== null && editing !== 'new' ? editing.id : null;

  const save = async (goal: Goal) => {
    if (await onSave(goal)) setEditing(null);
  };
  // A confirmed delete takes its row away: the focus goes on to the row that took its place.
  const card = useRef<HTMLElement>(null);
  const handOffFocus = useFocusHandOff();
  const confirmDelete = (id: string) => {
    const row = plan.goals.findIndex((goal) => goal.id === id);
    handOffFocus(() => rowAfterDelete(card.current, row));
    setConfirmId(null);
    // A form left open on a deleted goal would bring it back on save.
    if (editedId === id) setEditing(null);
    void onDelete(id);
  };

  return (
    <section ref={card} className="card goals-card">
      <div className="card-head">
        <div className="chart-title">Goals</div>
        <button type="button" onClick={() => setEditing('new')}>
          Add goal
        </button>
      </div>
      {plan.goals.length === 0 ? (
        <p className="muted">No goals yet.</p>
      ) : (
        <ul className="goal-list">
          {plan.goals.map((goal) => (
            <li key={goal.id} className={goal.id === editedId ? 'row-selected' : undefined}>
              <div className="goal-text">
                <div>{goal.label}</div>
                <div className="muted small">
                  {goalKindLabels[goal.kind]} · {goalDescription(goal, plan)}
                </div>
              </div>
              <RowActions
                name={goal.label}
                question={confirmId === goal.id ? 'Delete?' : null}
                onEdit={() => setEditing(goal)}
                onAskDelete={() => setConfirmId(goal.id)}
                onConfirm={() => confirmDelete(goal.id)}
                onKeep={() => setConfirmId(null)}
              />
            </li>
          ))}
        </ul>
      )}
      {editing !== null && (
        <GoalForm key={editedId ?? 'new'} goal={editing === 'new' ? null : editing} plan={plan} onSave={save} onCancel={() => setEditing(null)} />
      )}
    </section>
  );
}
